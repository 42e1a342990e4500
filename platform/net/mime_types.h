#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Both answer the empty string for a type that is not known. Usable from any thread.
namespace net {

// `extension` has no dot; its case does not matter.
std::string GetMimeTypeFromExtension(std::string_view extension);
// Goes by the name alone.
std::string GetMimeTypeFromFile(const std::filesystem::path& path);

}  // namespace net
