#include "ostrel/app/ostrel_content_client.h"

#include "ostrel/common/ostrel_version.h"
#include "platform/base/command_line.h"
#include "platform/base/strings.h"

namespace ostrel {

std::string OstrelContentClient::GetProduct() const {
  return std::string("Chrome/") + kChromeVersion;
}

std::string OstrelContentClient::GetUserAgent() const {
  return content::BuildUserAgentFromProduct(GetProduct());
}

void OstrelContentClient::AddAdditionalSchemes(Schemes& schemes) {
  for (auto* const role : {&schemes.standard_schemes, &schemes.secure_schemes,
                           &schemes.service_worker_schemes, &schemes.cors_enabled_schemes})
    role->push_back("chrome-extension");

  // Trusting an insecure origin is for tests, which have a data directory of their own.
  const base::CommandLine& command_line = base::CommandLine::ForCurrentProcess();
  if (command_line.HasSwitch("user-data-dir")) {
    schemes.secure_origins = base::SplitList(
        command_line.GetSwitchValue("unsafely-treat-insecure-origin-as-secure"), ",");
  }
}

void OstrelContentClient::AddPepperPlugins(std::vector<content::PepperPluginInfo>& plugins) {
  AddPepperFlashFromCommandLine(plugins);
}

void AddPepperFlashFromCommandLine(std::vector<content::PepperPluginInfo>& plugins) {
  const base::CommandLine& command_line = base::CommandLine::ForCurrentProcess();
  const std::string path = command_line.GetSwitchValue("ppapi-flash-path");
  if (path.empty()) return;
  plugins.push_back(
      CreatePepperFlashInfo(path, command_line.GetSwitchValue("ppapi-flash-version")));
}

content::PepperPluginInfo CreatePepperFlashInfo(std::filesystem::path path,
                                                std::string_view version) {
  constexpr const char* kDefaultVersion[] = {"11", "2", "999", "999"};
  std::vector<std::string> parts = base::SplitList(version, ".");
  while (parts.size() < std::size(kDefaultVersion)) parts.push_back(kDefaultVersion[parts.size()]);

  using Info = content::PepperPluginInfo;
  const std::string name = "Shockwave Flash";
  return {
      .path = std::move(path),
      .name = name,
      .version = base::Join(parts, "."),
      .description = name + ' ' + parts[0] + '.' + parts[1] + " r" + parts[2],
      .mime_types = {{"application/x-shockwave-flash", "swf", name},
                     {"application/futuresplash", "spl", "FutureSplash Player"}},
      .permissions = Info::kDev | Info::kPrivate | Info::kBypassUserGesture | Info::kFlash,
      .is_out_of_process = true,
  };
}

}  // namespace ostrel
