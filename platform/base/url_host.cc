/*
 * Brings a URL's host into its canonical form, or refuses it. CanonicalizeHost undoes percent
 * escapes, converts non-ASCII names, refuses forbidden characters, lower-cases the rest and
 * escapes what is reserved. The result then goes to the IPv6 parser if it has a bracket or colon,
 * to the IPv4 parser if its last label is a number, and otherwise stands as a name. The parsers
 * therefore see lower-case ASCII and look for "0x" and hex digits in lower case alone.
 */
#include "platform/base/url_host.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/idn.h"
#include "platform/base/strings.h"
#include "platform/base/url_util.h"

namespace base {
namespace {

constexpr std::string_view kEscapedInHost = " !\"#$&'()*,<=>@`{|}";
// A "%" that is still there after decoding is refused, so "%2541" does not turn into "%41" and
// then "A".
constexpr std::string_view kForbiddenInHost = "%/;?\\^~";
constexpr size_t kIPv6Pieces = 8;

bool ConsistsOf(std::string_view text, std::string_view characters) {
  return text.find_first_not_of(characters) == std::string_view::npos;
}

std::vector<std::string> SplitLabels(std::string_view host) {
  if (host.ends_with('.')) host.remove_suffix(1);
  return Split(host, ".");
}

// Such a host is an IPv4 address or invalid; it is never a name.
bool EndsInNumber(std::string_view host) {
  if (host.ends_with('.')) host.remove_suffix(1);
  // Without a dot, rfind gives npos, and adding 1 wraps to 0, which takes the whole host.
  const std::string_view last = host.substr(host.rfind('.') + 1);
  // A bare "0x" counts as a number too, since ConsistsOf is true for empty text.
  if (last.starts_with("0x")) return ConsistsOf(last.substr(2), "0123456789abcdef");
  return !last.empty() && ConsistsOf(last, "0123456789");
}

std::optional<uint32_t> ParseIPv4Number(std::string_view text) {
  if (text == "0x") return 0;
  if (text.starts_with("0x")) return ParseInteger<uint32_t>(text.substr(2), 16);
  // A leading zero means octal, so "010" is 8 and "09" is invalid.
  return ParseInteger<uint32_t>(text, text.starts_with('0') ? 8 : 10);
}

// One to four numbers, of which the last fills all the bytes that are left.
std::optional<uint32_t> ParseIPv4(std::string_view host) {
  const std::vector<std::string> labels = SplitLabels(host);
  if (labels.size() > 4) return std::nullopt;

  uint64_t address = 0;
  for (size_t i = 0; i < labels.size(); ++i) {
    // For "1.2.3" the widths are 8, 8 and 16 bits, which gives 1.2.0.3.
    const int bits = i + 1 < labels.size() ? 8 : 32 - 8 * i;
    // Widened to 64 bits because a lone number is shifted by 32, which is undefined for a 32-bit
    // type.
    const std::optional<uint64_t> number = ParseIPv4Number(labels[i]);
    if (!number || *number >> bits) return std::nullopt;
    address = address << bits | *number;
  }
  return address;
}

std::optional<std::string> CanonicalizeIPv4(std::string_view host) {
  const auto address = ParseIPv4(host);
  if (!address) return std::nullopt;
  return StringPrintf("%u.%u.%u.%u", *address >> 24, *address >> 16 & 0xFF, *address >> 8 & 0xFF,
                      *address & 0xFF);
}

// What stands on one side of "::". An IPv4 address counts as two pieces.
std::optional<std::vector<uint16_t>> ParseIPv6Pieces(std::string_view text) {
  std::vector<uint16_t> pieces;
  if (text.empty()) return pieces;
  for (const std::string& piece : Split(text, ":")) {
    // The length check refuses "00001", whose value would fit.
    if (const auto number = ParseInteger<uint16_t>(piece, 16); number && piece.size() <= 4) {
      pieces.push_back(*number);
      continue;
    }
    const auto address = ParseIPv4(piece);
    // The dot is required because ParseIPv4 also takes a plain number, and would let through a
    // piece like "00001" that was refused above.
    if (!address || piece.find('.') == std::string::npos) return std::nullopt;
    pieces.push_back(*address >> 16);
    pieces.push_back(*address & 0xFFFF);
  }
  return pieces;
}

std::optional<std::vector<uint16_t>> ParseIPv6(std::string_view text) {
  constexpr size_t npos = std::string_view::npos;
  // An IPv4 address may only come last, so no colon may follow the first dot. Without a dot the
  // search starts at npos and finds nothing.
  if (text.find(':', text.find('.')) != npos) return std::nullopt;

  const size_t gap = text.find("::");
  auto pieces = ParseIPv6Pieces(text.substr(0, gap));
  // A second "::" ends up in the tail as an empty piece, which does not parse.
  const auto tail = ParseIPv6Pieces(gap == npos ? "" : text.substr(gap + 2));
  if (!pieces || !tail) return std::nullopt;
  const size_t count = pieces->size() + tail->size();
  // "::" must stand for at least one piece, so with it at most seven may be written out.
  if (gap == npos ? count != kIPv6Pieces : count >= kIPv6Pieces) return std::nullopt;

  // The resize fills the gap with zeros: "1::2" becomes 1 and six zeros, then 2 is appended.
  pieces->resize(kIPv6Pieces - tail->size());
  pieces->insert(pieces->end(), tail->begin(), tail->end());
  return pieces;
}

std::optional<std::string> CanonicalizeIPv6(std::string_view host) {
  if (!host.starts_with('[') || !host.ends_with(']')) return std::nullopt;
  const auto pieces = ParseIPv6(host.substr(1, host.size() - 2));
  if (!pieces) return std::nullopt;

  const auto format = [](auto begin, auto end) {
    std::vector<std::string> texts;
    for (; begin != end; ++begin) texts.push_back(StringPrintf("%x", *begin));
    return Join(texts, ":");
  };
  // The first of the longest runs of zeros is left out, unless it is a single one.
  for (size_t length = kIPv6Pieces; length > 1; --length) {
    // Lengths are tried from the longest down and search_n finds the first such run, so
    // 1:0:0:2:0:0:0:3 becomes 1:0:0:2::3.
    const auto run = std::search_n(pieces->begin(), pieces->end(), length, 0);
    if (run != pieces->end())
      return '[' + format(pieces->begin(), run) + "::" + format(run + length, pieces->end()) + ']';
  }
  return '[' + format(pieces->begin(), pieces->end()) + ']';
}

bool IsAscii(std::string_view text) {
  return std::ranges::all_of(text, [](unsigned char c) { return c < 0x80; });
}

bool IsForbiddenInHost(char c) {
  return c < 0x20 || c == 0x7F || kForbiddenInHost.find(c) != std::string_view::npos;
}

// Reserved characters are escaped before the conversion, so they reach Punycode escaped.
std::optional<std::string> ConvertInternationalHost(std::string_view host) {
  std::string escaped;
  for (const char& c : host) {
    const std::string_view byte(&c, 1);
    if (IsAscii(byte) && IsForbiddenInHost(c)) return std::nullopt;
    escaped += IsAscii(byte) ? PercentEncode(byte, kEscapedInHost) : std::string(byte);
  }
  const auto ascii = HostToAscii(escaped);
  if (!ascii) return std::nullopt;
  // Undoes the escapes made above, since CanonicalizeHost refuses "%" and does its own escaping
  // afterwards.
  return PercentDecode(*ascii);
}

}  // namespace

std::optional<std::string> CanonicalizeHost(std::string_view host) {
  std::optional<std::string> ascii = PercentDecode(host);
  if (!IsAscii(*ascii)) ascii = ConvertInternationalHost(*ascii);
  // What the conversion returns has to pass the same check as a host that was ASCII from the
  // start.
  if (!ascii || !IsAscii(*ascii) || std::ranges::any_of(*ascii, IsForbiddenInHost))
    return std::nullopt;

  // Lower-cased before escaping, so the hex digits of escapes stay in upper case, as in "%3C".
  const std::string name = PercentEncode(ToLowerAscii(*ascii), kEscapedInHost);
  // A colon or bracket outside a complete pair of brackets makes the host invalid here.
  if (name.find_first_of("[:]") != std::string::npos) return CanonicalizeIPv6(name);
  // An empty host is returned as an empty name, not refused.
  return EndsInNumber(name) ? CanonicalizeIPv4(name) : name;
}

// Needs a canonical host: there, a last label that is a number can only belong to an IPv4 address.
bool IsIPAddressHost(std::string_view canonical_host) {
  return canonical_host.starts_with('[') || EndsInNumber(canonical_host);
}

}  // namespace base
