/*
 * Converts between bytes and percent escapes, and builds file paths, display text and data URL
 * contents on that. Escapes are read in EscapedByteAt alone, so a "%" without two hex digits after
 * it stays as it is in both decoders. PercentDecode undoes all escapes byte by byte and suits
 * data. UnescapeURLComponent goes by whole UTF-8 characters and keeps escaped what its rules hold
 * back, which suits text for people to read.
 */
#include "platform/base/url_util.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/base/idn.h"
#include "platform/base/strings.h"

namespace base {
namespace {

constexpr size_t kEscapeLength = 3;

bool Contains(std::string_view characters, char c) {
  return characters.find(c) != std::string_view::npos;
}

std::optional<uint8_t> EscapedByteAt(std::string_view text, size_t position) {
  // The length is checked first, so neither the index nor the two digits run past the end.
  if (position + kEscapeLength > text.size() || text[position] != '%') return std::nullopt;
  return ParseInteger<uint8_t>(text.substr(position + 1, 2), 16);
}

// Invisible characters, those that reorder text, and padlocks.
bool CanSpoof(UChar32 c) {
  return u_iscntrl(c) || u_isUWhiteSpace(c) ||
         u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || c == 0x2800 ||
         (c >= 0x1F50F && c <= 0x1F513 && c != 0x1F511);
}

bool ShouldUnescape(UChar32 c, UnescapeRule::Type rules) {
  // Comes before CanSpoof, which is also true for a space and would put it under the wrong rule.
  if (c == ' ') return rules & UnescapeRule::SPACES;
  // Comes before the test for non-ASCII, which would let through invisible characters such as
  // U+200B.
  if (CanSpoof(c)) return rules & UnescapeRule::SPOOFING_AND_CONTROL_CHARS;
  if (c >= 0x80) return true;
  if (Contains("/\\", c)) return rules & UnescapeRule::PATH_SEPARATORS;
  if (Contains("#$%&+,:;=?@[]^`{|}", c))
    return rules & UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS;
  return true;
}

// The bytes of the escaped character at `position`; empty if there is none or it stays escaped.
std::string UnescapeCharacter(std::string_view text, size_t position, UnescapeRule::Type rules) {
  std::string bytes;
  // Gathers up to four escapes in a row, the most one UTF-8 character needs. Some may belong to
  // the characters that follow.
  while (bytes.size() < U8_MAX_LENGTH) {
    const auto byte = EscapedByteAt(text, position + bytes.size() * kEscapeLength);
    if (!byte) break;
    bytes += static_cast<char>(*byte);
  }
  if (bytes.empty()) return {};

  size_t length = 0;
  UChar32 c;
  U8_NEXT(bytes, length, bytes.size(), c);
  // U8_NEXT makes `c` negative for malformed UTF-8, which stays escaped. `length` covers the first
  // character alone: "%C3%A9%41" gives the two bytes of "é" and leaves "%41" for the next call.
  return c >= 0 && ShouldUnescape(c, rules) ? bytes.substr(0, length) : "";
}

}  // namespace

std::string PercentEncode(std::string_view bytes, std::string_view reserved) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size());
  // Unsigned, so that bytes from 0x80 up compare as large values and index kDigits correctly.
  for (const unsigned char c : bytes) {
    // "%" is escaped only when `reserved` lists it; otherwise escapes already in the text pass
    // unchanged.
    if (c < 0x20 || c >= 0x7F || Contains(reserved, c))
      text += {'%', kDigits[c >> 4], kDigits[c & 0xF]};
    else
      text += c;
  }
  return text;
}

std::string EscapeURLComponent(std::string_view bytes) {
  return PercentEncode(bytes, " \"#$%&+,/:;<=>?@[\\]^`{|}");
}

std::string PercentDecode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto byte = EscapedByteAt(text, i);
    bytes += byte ? static_cast<char>(*byte) : text[i];
    i += byte ? kEscapeLength : 1;
  }
  return bytes;
}

std::string UnescapeURLComponent(std::string_view text, UnescapeRule::Type rules) {
  if (rules == UnescapeRule::NONE) return std::string(text);
  std::string result;
  for (size_t i = 0; i < text.size();) {
    if (const std::string character = UnescapeCharacter(text, i, rules); !character.empty()) {
      result += character;
      // Each byte of the character took three characters of input, so "é" moves on by six.
      i += character.size() * kEscapeLength;
    } else {
      // Reached by a literal "+" alone when "%2B" is unescaped, so that one stays a plus.
      result += text[i] == '+' && (rules & UnescapeRule::REPLACE_PLUS_WITH_SPACE) ? ' ' : text[i];
      ++i;
    }
  }
  return result;
}

GURL FilePathToFileURL(const std::filesystem::path& path) {
  // The prefix supplies the leading slash. Escaping "%" lets a name like "a%20b" survive the way
  // back, and "?" or "#" would otherwise end the path.
  return GURL("file:///" + PercentEncode(path.relative_path().native(), " #%;?\\"));
}

std::optional<std::filesystem::path> FileURLToFilePath(const GURL& url) {
  // A host other than "localhost" names another machine, which has no local path.
  if (!url.is_valid() || !url.SchemeIsFile() || (url.has_host() && url.host() != "localhost"))
    return std::nullopt;

  std::filesystem::path path = "/";
  // Split before decoding, so that an escaped slash cannot pass for a separator.
  for (const std::string& segment : Split(url.path(), "/")) {
    const std::string name = PercentDecode(segment);
    // A slash inside a name would add a level or, in front, replace the whole path; a zero byte
    // would cut it short in system calls.
    if (Contains(name, '/') || Contains(name, '\0')) return std::nullopt;
    path /= name;
  }
  return path;
}

std::string FormatUrlForDisplay(const GURL& url, UnescapeRule::Type rules) {
  if (!url.is_valid()) return {};
  std::string text = url.scheme() + ':';
  if (url.SchemeIsFileSystem())
    text += url.inner_url().spec();
  else if (url.IsStandard())
    text += "//" + HostForDisplay(url.host()) + (url.has_port() ? ':' + url.port() : "");

  text += UnescapeURLComponent(url.path(), rules);
  if (url.has_query()) text += '?' + UnescapeURLComponent(url.query(), rules);
  if (url.has_ref()) text += '#' + UnescapeURLComponent(url.ref(), rules);
  return text;
}

std::optional<DataURL> ParseDataURL(const GURL& url) {
  // The fragment is not part of the data. Any other scheme gives empty content, in which no comma
  // is found.
  const std::string content = url.SchemeIs("data") ? url.GetWithoutRef().GetContent() : "";
  const size_t comma = content.find(',');
  if (comma == std::string::npos) return std::nullopt;

  // Split gives at least one piece, so front() and back() exist even for "data:,x", whose type is
  // empty.
  const std::vector<std::string> header = Split(ToLowerAscii(content.substr(0, comma)), ";");
  std::optional<std::string> data = PercentDecode(content.substr(comma + 1));
  if (TrimWhitespace(header.back()) == "base64") {
    // Runs after percent-decoding, so escaped white space goes too.
    std::erase_if(*data, [](unsigned char byte) { return std::isspace(byte); });
    data = Base64Decode(*data);
  }
  // Empty only when the Base64 did not decode.
  if (!data) return std::nullopt;
  return DataURL{std::string(TrimWhitespace(header.front())), std::move(*data)};
}

}  // namespace base
