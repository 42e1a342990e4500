#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/gurl.h"

namespace base {

// What UnescapeURLComponent decodes. Combine with "|"; every rule but NONE includes NORMAL.
struct UnescapeRule {
  using Type = uint32_t;
  enum : Type {
    NONE = 0,
    NORMAL = 1,  // Characters that mean nothing special in a URL.
    SPACES = 2,
    PATH_SEPARATORS = 4,
    URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS = 8,
    SPOOFING_AND_CONTROL_CHARS = 16,
    REPLACE_PLUS_WITH_SPACE = 32,
  };
};

// Writes controls, bytes outside ASCII and the characters in `reserved` as "%XX".
std::string PercentEncode(std::string_view bytes, std::string_view reserved);
// Makes any text safe as one path segment or one query value.
std::string EscapeURLComponent(std::string_view bytes);

// Decodes every "%XX". The result may hold any byte.
std::string PercentDecode(std::string_view text);
// Decodes for people to read: bytes that would not form UTF-8 stay as they are.
std::string UnescapeURLComponent(std::string_view text, UnescapeRule::Type rules);

GURL FilePathToFileURL(const std::filesystem::path& path);
// Fails for another scheme, another machine, and an escaped "/" or NUL.
std::optional<std::filesystem::path> FileURLToFilePath(const GURL& url);

struct DataURL {
  std::string mime_type;  // In lower case, without parameters.
  std::string data;
};

std::optional<DataURL> ParseDataURL(const GURL& url);

// The URL as shown to a user: without user name and password, and with an international host in
// its own script unless that could pass for another.
std::string FormatUrlForDisplay(const GURL& url, UnescapeRule::Type rules);

}  // namespace base
