#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace os {

// Encrypts what a user data folder keeps at rest, such as passwords and card numbers, with
// AES-256-GCM. The key lives in the desktop's keyring where a Secret Service runs and is unlocked,
// else in a file of the folder that only the user can read.
class SafeStorage {
 public:
  enum class KeySource { kKeyring, kKeyFile };

  // The one for the folder, made on first use. Talks to D-Bus and reads files: call it where
  // blocking is fine, as on the file thread. Null when no key can be had at all.
  static std::shared_ptr<const SafeStorage> ForUserData(const std::filesystem::path& folder);

  // Name of the key file, in the user data folder.
  static constexpr std::string_view kKeyFileName = "Safe Storage Key";

  SafeStorage(std::string key, KeySource source) : key_(std::move(key)), source_(source) {}

  KeySource key_source() const { return source_; }

  std::string Encrypt(std::string_view plain_text) const;
  // Nothing for bytes that another key sealed, or that were changed.
  std::optional<std::string> Decrypt(std::string_view sealed) const;

 private:
  const std::string key_;
  const KeySource source_;
};

// The secret that a browser of the Chromium family keeps in the keyring under its application
// name ("chrome", "chromium") and seals its values with. Nothing without an unlocked keyring, or
// when there is no such secret. Talks to D-Bus.
std::optional<std::string> LookUpBrowserSecret(std::string_view application);

}  // namespace os
