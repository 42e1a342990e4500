#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace extensions {

// Ids are 32 letters from "a" to "p": the first half of a SHA-256 digest, a letter a digit.
bool IdIsValid(std::string_view id);

// From the manifest's "key", a public key in base64; nothing when it is no base64.
std::optional<std::string> GenerateIdFromKey(std::string_view key);

// For an extension without a key, from where it lies.
std::string GenerateIdForPath(const std::filesystem::path& path);

}  // namespace extensions
