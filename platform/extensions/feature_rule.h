#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/extensions/feature.h"

namespace extensions {

// A field that is left at its default sets no condition.
struct FeatureConditions {
  bool no_parent = false;
  // Extension ids, or their SHA-1 digests in upper-case hexadecimal.
  std::vector<std::string> blacklist;
  std::vector<std::string> whitelist;
  // Each is "table:feature".
  std::vector<std::string> dependencies;
  std::vector<Extension::Type> extension_types;
  std::vector<SessionType> session_types;
  std::vector<ContextType> contexts;
  std::vector<Platform> platforms;
  // Match patterns, one of which the URL of a web page or a privileged page must fit.
  std::vector<std::string> matches;
  std::optional<Extension::Location> location;
  int min_manifest_version = 0;
  int max_manifest_version = 0;
  // Lets component extensions past the whitelist, the location and the manifest version.
  bool component_auto_grant = true;
  bool internal = false;
  std::string command_line_switch;
  // The most stable channel that has the feature.
  std::optional<Channel> channel;
};

// A feature with one set of conditions.
class FeatureRule : public Feature {
 public:
  FeatureRule(std::string name, FeatureConditions conditions)
      : name_(std::move(name)), conditions_(std::move(conditions)) {}

  // Feature:
  const std::string& name() const override { return name_; }
  bool no_parent() const override { return conditions_.no_parent; }
  bool is_internal() const override { return conditions_.internal; }
  Availability GetAvailability(const FeatureQuestion& question) const override;

 protected:
  // Whether the extension has asked for the feature, where that is needed.
  virtual bool IsRequestedBy(const Extension& extension) const { return true; }

 private:
  Availability CheckEnvironment(const FeatureQuestion& question) const;
  Availability CheckExtension(const FeatureQuestion& question) const;
  Availability CheckContext(const FeatureQuestion& question) const;
  Availability CheckDependencies(const FeatureQuestion& question) const;

  const std::string name_;
  const FeatureConditions conditions_;
};

class ManifestFeatureRule : public FeatureRule {
 public:
  using FeatureRule::FeatureRule;

 private:
  bool IsRequestedBy(const Extension& extension) const override {
    return extension.manifest_keys.contains(name());
  }
};

class PermissionFeatureRule : public FeatureRule {
 public:
  using FeatureRule::FeatureRule;

 private:
  bool IsRequestedBy(const Extension& extension) const override {
    return extension.permissions.contains(name());
  }
};

}  // namespace extensions
