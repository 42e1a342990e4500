#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/extensions/feature.h"

namespace extensions {

// Available when any of its rules is. In all else the first rule speaks for it.
class CompoundFeature : public Feature {
 public:
  explicit CompoundFeature(std::vector<std::unique_ptr<Feature>> rules)
      : rules_(std::move(rules)) {}

  // Feature:
  const std::string& name() const override { return rules_.front()->name(); }
  bool no_parent() const override { return rules_.front()->no_parent(); }
  bool is_internal() const override { return rules_.front()->is_internal(); }

  Availability GetAvailability(const FeatureQuestion& question) const override {
    if (std::ranges::any_of(rules_, [&](const auto& rule) { return rule->IsAvailable(question); }))
      return Availability::kAvailable;
    return rules_.front()->GetAvailability(question);
  }

 private:
  const std::vector<std::unique_ptr<Feature>> rules_;
};

}  // namespace extensions
