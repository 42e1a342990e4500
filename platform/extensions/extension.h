#pragma once

#include <set>
#include <string>

namespace extensions {

// What the feature tables need to know about an extension.
struct Extension {
  enum class Type {
    kUnknown,
    kExtension,
    kTheme,
    kUserScript,
    kHostedApp,
    kLegacyPackagedApp,
    kPackagedApp,
    kSharedModule,
  };
  enum class Location { kOther, kComponent, kExternalComponent, kPolicy };

  std::string id;
  Type type = Type::kExtension;
  Location location = Location::kOther;
  int manifest_version = 2;
  std::set<std::string> manifest_keys;
  std::set<std::string> permissions;
};

}  // namespace extensions
