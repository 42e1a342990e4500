#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// Whether an entry of that name may be written below the folder it is unpacked into: relative,
// without "..", without a backslash or a NUL.
bool IsSafeZipEntryName(std::string_view name);

// Writes the files of a zip archive into `folder`, which must not exist yet, and answers why it
// could not. An archive with an unsafe name, a link or too much in it is refused as a whole, and
// leaves no folder.
std::optional<std::string> UnpackZip(std::string_view archive, const std::filesystem::path& folder);

}  // namespace net
