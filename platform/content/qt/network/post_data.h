#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace content {

// The engine gives the body as text, reading each part as UTF-8 where it is valid and as Latin-1
// where it is not; a form's files are parts of their own. This takes it back to bytes, or answers
// none where the engine has left out a file that it reads from disk. Only text whose characters
// all lie below U+0100 could be either; it counts as Latin-1 where it has control characters.
std::optional<std::string> PostDataToBytes(std::string_view text, std::string_view content_type);

}  // namespace content
