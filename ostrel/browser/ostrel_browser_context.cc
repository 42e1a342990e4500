#include "ostrel/browser/ostrel_browser_context.h"

#include "chromium_src/chrome/common/pref_names.h"
#include "platform/base/command_line.h"
#include "platform/base/path_service.h"

namespace ostrel {

OstrelBrowserContext::OstrelBrowserContext(std::string partition, Storage storage,
                                           const base::DictionaryValue& options)
    : BrowserContext(std::move(partition), storage),
      use_cache_(base::Find<bool>(options, "cache").value_or(true)) {}

bool OstrelBrowserContext::UsesHttpCache() const {
  return IsOffTheRecord() ||
         (use_cache_ && !base::CommandLine::ForCurrentProcess().HasSwitch("disable-http-cache"));
}

void OstrelBrowserContext::RegisterPrefs(base::PrefRegistry& registry) {
  const auto downloads = base::PathService::Get(base::PathKey::kDownloads).value_or("");
  registry.Register(prefs::kSelectFileLastDirectory, "");
  registry.Register(prefs::kDownloadDefaultDirectory, downloads.string());
  registry.Register(prefs::kDevToolsFileSystemPaths, base::DictionaryValue());
}

}  // namespace ostrel
