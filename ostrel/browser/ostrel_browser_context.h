#pragma once

#include <string>

#include "platform/base/values.h"
#include "sanvo/browser/browser_context.h"

namespace ostrel {

// What the runtime needs of every storage partition.
class OstrelBrowserContext : public sanvo::BrowserContext {
 public:
  // Off with the option "cache", or for every context on disk with a switch.
  bool UsesHttpCache() const override;

 protected:
  OstrelBrowserContext(std::string partition, Storage storage,
                       const base::DictionaryValue& options);

  // sanvo::BrowserContext:
  void RegisterPrefs(base::PrefRegistry& registry) override;

 private:
  const bool use_cache_;
};

}  // namespace ostrel
