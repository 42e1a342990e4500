/*
 * Changes case, trims, splits, joins and matches text, formats it printf-style and cuts it to a
 * UTF-16 length. Case changes touch ASCII letters alone, so the bytes of other UTF-8 characters
 * come through intact. MatchesWildcard depends on Split keeping empty pieces, which is how it sees
 * a "*" at either end.
 */
#include "platform/base/strings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace base {
namespace {

char ToLower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
char ToUpper(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

std::string ToLowerAscii(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), ToLower);
  return result;
}

std::string ToUpperAscii(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), ToUpper);
  return result;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ToLower, ToLower);
}

// Returns a view into `text`, which must outlive it.
std::string_view TrimWhitespace(std::string_view text) {
  constexpr std::string_view kWhitespace = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kWhitespace);
  if (first == text.npos) return {};
  return text.substr(first, text.find_last_not_of(kWhitespace) + 1 - first);
}

// There is always at least one piece: empty text gives one empty piece, and "a,,b" split at ","
// gives "a", "" and "b".
std::vector<std::string> Split(std::string_view text, std::string_view separators) {
  std::vector<std::string> pieces;
  while (true) {
    const size_t end = text.find_first_of(separators);
    pieces.emplace_back(text.substr(0, end));
    if (end == text.npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

std::vector<std::string> SplitList(std::string_view text, std::string_view separators) {
  std::vector<std::string> items;
  for (const std::string& piece : Split(text, separators)) {
    if (const std::string_view item = TrimWhitespace(piece); !item.empty())
      items.emplace_back(item);
  }
  return items;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
  std::string result;
  for (const std::string& piece : pieces) {
    // Compares addresses, not contents, so an empty or repeated piece still gets its separator.
    if (&piece != pieces.data()) result += separator;
    result += piece;
  }
  return result;
}

bool MatchesWildcard(std::string_view text, std::string_view pattern) {
  const std::vector<std::string> pieces = Split(pattern, "*");
  // Without a "*" there is one piece, and the match must be exact.
  if (pieces.size() < 2) return text == pattern;
  if (!text.starts_with(pieces.front())) return false;
  text.remove_prefix(pieces.front().size());
  for (const std::string& piece : std::span(pieces).subspan(1, pieces.size() - 2)) {
    // Taking the leftmost match leaves the most text for the pieces after it, so no backtracking
    // is needed.
    const size_t found = text.find(piece);
    if (found == std::string_view::npos) return false;
    text.remove_prefix(found + piece.size());
  }
  // Looks at what is left, so pieces cannot overlap: for "aba" and "ab*ba", "a" remains after the
  // prefix and does not end with "ba".
  return text.ends_with(pieces.back());
}

std::string StringPrintf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // This first pass just measures. A formatting error gives a negative length, which becomes an
  // empty string.
  std::string result(std::max(vsnprintf(nullptr, 0, format, arguments), 0), '\0');
  va_end(arguments);

  // The first pass used up the argument list, so it has to be started again.
  va_start(arguments, format);
  vsnprintf(result.data(), result.size() + 1, format, arguments);
  va_end(arguments);
  return result;
}

std::string TruncateToUtf16Length(std::string_view text, size_t length) {
  size_t size = 0;
  for (size_t units = 0; size < text.size(); ++size) {
    const unsigned char byte = text[size];
    const bool starts_character = (byte & 0xC0) != 0x80;
    // A lead byte of 0xF0 or more begins a character outside the basic plane, which takes a
    // surrogate pair.
    if (starts_character) units += byte >= 0xF0 ? 2 : 1;
    // The count grows at lead bytes alone, so the cut falls between characters. "a" and an emoji
    // with `length` 2 count 1, then 3, and leave "a".
    if (units > length) break;
  }
  return std::string(text.substr(0, size));
}

}  // namespace base
