#pragma once

#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8 throughout. Case and white space mean their ASCII kinds.
namespace base {

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string_view TrimWhitespace(std::string_view text);

// The pieces between any of the `separators`, empty ones included.
std::vector<std::string> Split(std::string_view text, std::string_view separators);
// The same, trimmed and without the empty ones.
std::vector<std::string> SplitList(std::string_view text, std::string_view separators);
std::string Join(std::span<const std::string> pieces, std::string_view separator);

// Whether all of `text` fits `pattern`, in which "*" stands for any text.
bool MatchesWildcard(std::string_view text, std::string_view pattern);

std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool IsValidUtf8(std::string_view text);
// As many whole characters from the start as fit `length` UTF-16 units.
std::string TruncateToUtf16Length(std::string_view text, size_t length);
// Conversions that put U+FFFD in place of what does not decode.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

// In lower case.
std::string Sha1Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);

// The integer that makes up the whole of `text`, if it fits.
template <typename Integer>
std::optional<Integer> ParseInteger(std::string_view text, int radix = 10) {
  Integer value;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, radix);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace base
