#include "platform/extensions/feature_provider.h"

namespace extensions {

const Feature* FeatureProvider::GetFeature(std::string_view name) const {
  const auto found = features_.find(name);
  return found == features_.end() ? nullptr : found->second.get();
}

const Feature* FeatureProvider::GetFeatureOfMember(std::string_view name_space,
                                                   std::string_view member) const {
  const Feature* const own = GetFeature(std::string(name_space).append(".").append(member));
  return own && !own->no_parent() ? own : GetFeature(name_space);
}

}  // namespace extensions
