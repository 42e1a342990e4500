#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/extensions/compound_feature.h"
#include "platform/extensions/feature_rule.h"

namespace extensions {

// One table of features.
class FeatureProvider {
 public:
  // Adds a feature that is available under any of `rules`, in place of an earlier namesake.
  template <typename Rule = FeatureRule>
  void Add(const std::string& name, std::initializer_list<FeatureConditions> rules) {
    std::vector<std::unique_ptr<Feature>> made;
    for (const FeatureConditions& rule : rules) made.push_back(std::make_unique<Rule>(name, rule));
    features_[name] = made.size() == 1 ? std::move(made.front())
                                       : std::make_unique<CompoundFeature>(std::move(made));
  }

  // Null when the table has none of that name.
  const Feature* GetFeature(std::string_view name) const;

  // The feature that decides about `member` of the namespace: its own if it has one, else the
  // namespace's.
  const Feature* GetFeatureOfMember(std::string_view name_space, std::string_view member) const;

 private:
  std::map<std::string, std::unique_ptr<Feature>, std::less<>> features_;
};

}  // namespace extensions
