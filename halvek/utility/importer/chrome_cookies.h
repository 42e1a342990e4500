#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvek/utility/importer/imported_cookie.h"

namespace halvek {

// Opens the values that a browser of the Chromium family sealed on Linux: "v10" with its fixed
// key, "v11" with the secret that it keeps in the keyring.
class ChromeValueDecryptor {
 public:
  explicit ChromeValueDecryptor(std::optional<std::string> keyring_secret);

  // From meta version 24 on, a value starts with the SHA-256 of its cookie's host, which is
  // checked and taken off. Nothing for a value that does not open.
  std::optional<std::string> Decrypt(std::string_view sealed, std::string_view host_key,
                                     bool has_host_hash) const;

 private:
  std::string v10_key_;
  std::optional<std::string> v11_key_;
};

// Seconds since 1970 for a time that the Chromium family stores, microseconds since 1601; 0 stays
// 0.
int64_t ChromeTimeToUnixSeconds(int64_t time);

// The cookies of a profile folder, from "Network/Cookies", else "Cookies", read from a private
// copy. Nothing when there is no such file or it cannot be read. A cookie that is both secure and
// httponly is left out, as is one whose value does not open.
std::optional<std::vector<ImportedCookie>> ReadChromeCookies(const std::filesystem::path& profile,
                                                             const ChromeValueDecryptor& decryptor);

}  // namespace halvek
