#pragma once

#include <string>

#include "platform/base/values.h"
#include "sanvo/browser/browser_context.h"

namespace ostrel {

class OstrelNetworkDelegate;

// What the runtime needs of every storage partition.
class OstrelBrowserContext : public sanvo::BrowserContext {
 public:
  // Off with the option "cache", or for every context on disk with a switch.
  bool UsesHttpCache() const override;

  OstrelNetworkDelegate& network_delegate();

 protected:
  OstrelBrowserContext(std::string partition, Storage storage,
                       const base::DictionaryValue& options);

  // sanvo::BrowserContext:
  void RegisterPrefs(base::PrefRegistry& registry) override;

  // sanvo::URLRequestContextGetter::Delegate:
  std::unique_ptr<net::NetworkDelegate> CreateNetworkDelegate() override;
  std::unique_ptr<net::URLRequestJobFactory> CreateURLRequestJobFactory() override;

 private:
  const bool use_cache_;
};

}  // namespace ostrel
