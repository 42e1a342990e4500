#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// All answer nothing for a type that is not known. Usable from any thread.
namespace net {

// `extension` has no dot; its case does not matter.
std::string GetMimeTypeFromExtension(std::string_view extension);
// Goes by the name alone.
std::string GetMimeTypeFromFile(const std::filesystem::path& path);

// Without their dots. The subtype may be "*", as in "image/*".
std::vector<std::string> GetExtensionsForMimeType(std::string_view mime_type);

}  // namespace net
