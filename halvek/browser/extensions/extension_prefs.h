#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/values.h"

namespace base {
class PrefService;
}

namespace extensions {

// What a base context keeps about each extension, in its user preferences: whether the user
// turned it off, whether it is blacklisted, and the last version that was installed.
class ExtensionPrefs {
 public:
  static constexpr char kSettings[] = "extensions.settings";

  explicit ExtensionPrefs(base::PrefService& prefs) : prefs_(prefs) {}

  bool IsExtensionDisabled(std::string_view id) const;
  bool IsExtensionBlacklisted(std::string_view id) const;
  void SetExtensionDisabled(std::string_view id, bool disabled);
  void SetExtensionBlacklisted(std::string_view id, bool blacklisted);

  // Nothing before the first install.
  std::optional<std::string> GetInstalledVersion(std::string_view id) const;
  void SetInstalledVersion(std::string_view id, std::string_view version);

 private:
  void Update(std::string_view id, std::string_view key, base::Value value);

  base::PrefService& prefs_;
};

}  // namespace extensions
