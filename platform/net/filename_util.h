#pragma once

#include <string>
#include <string_view>

namespace net {

// Makes a name that a server or page has suggested fit to save under: one step of a path, neither
// hidden nor too long, and free of characters that would disguise it. A name without an extension
// gets that of `mime_type`.
std::string GenerateFileName(std::string_view suggested_name, std::string_view mime_type);

}  // namespace net
