#pragma once

#include <string>

#include "ostrel/browser/ostrel_download_manager_delegate.h"
#include "platform/base/values.h"
#include "sanvo/browser/browser_context.h"

namespace ostrel {

class OstrelCertVerifier;
class OstrelNetworkDelegate;

// What the runtime needs of every storage partition.
class OstrelBrowserContext : public sanvo::BrowserContext {
 public:
  // Off with the option "cache", or for every context on disk with a switch.
  bool UsesHttpCache() const override;

  ~OstrelBrowserContext() override;

  OstrelNetworkDelegate& network_delegate();
  OstrelCertVerifier& cert_verifier();

  // content::BrowserContext:
  content::DownloadManagerDelegate& GetDownloadManagerDelegate() override {
    return download_manager_delegate_;
  }

 protected:
  OstrelBrowserContext(std::string partition, Storage storage,
                       const base::DictionaryValue& options);

  // sanvo::BrowserContext:
  void RegisterPrefs(base::PrefRegistry& registry) override;

  // sanvo::URLRequestContextGetter::Delegate:
  std::unique_ptr<net::NetworkDelegate> CreateNetworkDelegate() override;
  std::unique_ptr<net::URLRequestJobFactory> CreateURLRequestJobFactory() override;
  net::SSLConfig GetSSLConfig() const override;

 private:
  const bool use_cache_;
  OstrelDownloadManagerDelegate download_manager_delegate_{*this};
  std::unique_ptr<OstrelCertVerifier> cert_verifier_;
};

}  // namespace ostrel
