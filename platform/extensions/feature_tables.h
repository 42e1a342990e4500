#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/extensions/feature_provider.h"

namespace extensions {

// Tables by name. A feature of one may depend on those of another.
class FeatureTables {
 public:
  FeatureProvider& AddTable(const std::string& name) { return tables_[name]; }

  // Both answer null for a name they do not know.
  const FeatureProvider* GetTable(std::string_view name) const {
    const auto found = tables_.find(name);
    return found == tables_.end() ? nullptr : &found->second;
  }

  const Feature* GetFeature(std::string_view table, std::string_view name) const {
    const FeatureProvider* const provider = GetTable(table);
    return provider ? provider->GetFeature(name) : nullptr;
  }

 private:
  std::map<std::string, FeatureProvider, std::less<>> tables_;
};

}  // namespace extensions
