#include "ostrel/browser/ostrel_browser_context.h"

#include "chromium_src/chrome/common/pref_names.h"
#include "ostrel/browser/net/job_factory.h"
#include "ostrel/browser/net/ostrel_cert_verifier.h"
#include "ostrel/browser/net/ostrel_network_delegate.h"
#include "ostrel/browser/net/ostrel_ssl_config_service.h"
#include "platform/base/command_line.h"
#include "platform/base/path_service.h"

namespace ostrel {

OstrelBrowserContext::OstrelBrowserContext(std::string partition, Storage storage,
                                           const base::DictionaryValue& options)
    : BrowserContext(std::move(partition), storage),
      use_cache_(base::Find<bool>(options, "cache").value_or(true)) {}

OstrelBrowserContext::~OstrelBrowserContext() = default;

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

OstrelNetworkDelegate& OstrelBrowserContext::network_delegate() {
  return static_cast<OstrelNetworkDelegate&>(GetRequestContext().network_delegate());
}

OstrelCertVerifier& OstrelBrowserContext::cert_verifier() {
  if (!cert_verifier_) cert_verifier_ = std::make_unique<OstrelCertVerifier>(GetRequestContext());
  return *cert_verifier_;
}

net::SSLConfig OstrelBrowserContext::GetSSLConfig() const {
  return OstrelSSLConfigService(base::CommandLine::ForCurrentProcess()).GetSSLConfig();
}

std::unique_ptr<net::NetworkDelegate> OstrelBrowserContext::CreateNetworkDelegate() {
  return std::make_unique<OstrelNetworkDelegate>();
}

std::unique_ptr<net::URLRequestJobFactory> OstrelBrowserContext::CreateURLRequestJobFactory() {
  return CreateJobFactory();
}

}  // namespace ostrel
