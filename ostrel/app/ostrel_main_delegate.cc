#include "ostrel/app/ostrel_main_delegate.h"

#include <algorithm>

#include "halvek/browser/halvek_content_browser_client.h"
#include "halvek/common/halvek_paths.h"
#include "halvek/utility/utility_main.h"
#include "ostrel/app/node_main.h"
#include "ostrel/app/ostrel_content_client.h"
#include "ostrel/browser/relauncher.h"
#include "platform/base/command_line.h"
#include "platform/base/logging.h"
#include "platform/base/path_service.h"
#include "platform/base/process.h"
#include "platform/base/strings.h"

namespace ostrel {
namespace {

base::LogSettings GetLogSettings(const base::CommandLine& command_line) {
  base::LogSettings settings;
  if (!command_line.HasSwitch("enable-logging")) return settings;

  const int level = base::ParseInteger<int>(command_line.GetSwitchValue("log-level")).value_or(0);
  settings.minimum_severity = std::clamp(static_cast<base::LogSeverity>(level),
                                         base::LogSeverity::INFO, base::LogSeverity::FATAL);
  if (command_line.GetSwitchValue("enable-logging") == "stderr") return settings;

  if (const auto file = base::GetEnvironmentVariable("CHROME_LOG_FILE"))
    settings.file = *file;
  else if (const auto user_data = base::PathService::Get(base::PathKey::kUserData))
    settings.file = *user_data / "chrome_debug.log";
  return settings;
}

}  // namespace

void OstrelMainDelegate::PreSandboxStartup() {
  const std::filesystem::path user_data = halvek::GetUserDataDir();
  if (user_data.empty())
    LOG(ERROR) << "Could not create user data dir";
  else
    base::PathService::OverrideAndCreate(base::PathKey::kExtensions, user_data / "Extensions");
}

void OstrelMainDelegate::SandboxInitialized(std::string_view process_type) {
  base::LogSettings settings = GetLogSettings(base::CommandLine::ForCurrentProcess());
  settings.start_afresh = process_type.empty();
  base::InitLogging(settings);
}

std::optional<int> OstrelMainDelegate::RunProcess(std::string_view process_type) {
  if (process_type == "relauncher") return RelauncherMain();
  if (process_type == "node") return NodeMain();
  if (process_type == "utility") return halvek::UtilityMain();
  return std::nullopt;
}

std::unique_ptr<sanvo::ContentClient> OstrelMainDelegate::CreateContentClient() {
  return std::make_unique<OstrelContentClient>();
}

std::unique_ptr<sanvo::BrowserClient> OstrelMainDelegate::CreateBrowserClient() {
  return std::make_unique<halvek::HalvekContentBrowserClient>();
}

}  // namespace ostrel
