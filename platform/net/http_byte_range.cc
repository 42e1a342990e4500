/*
 * Turns a Range header into one offset and size within a resource. Its form is checked first, and
 * a fault there can only yield the whole resource; the number of ranges and the bounds come after,
 * and only they can yield nothing.
 */
#include "platform/net/http_byte_range.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace net {
namespace {

// "first-last", "first-" or "-last", which means that many bytes from the end.
struct RangeSpec {
  std::optional<uint64_t> first;
  std::optional<uint64_t> last;
};

std::optional<RangeSpec> ParseSpec(std::string_view text) {
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view first = base::TrimWhitespace(text.substr(0, dash));
  const std::string_view last = base::TrimWhitespace(text.substr(dash + 1));
  const RangeSpec spec{base::ParseInteger<uint64_t>(first), base::ParseInteger<uint64_t>(last)};
  // An empty optional compares below every number, so an unreadable last fails both comparisons.
  // "-0" fails as well.
  const bool valid =
      first.empty() ? spec.last > 0u : spec.first && (last.empty() || spec.last >= spec.first);
  return valid ? std::optional(spec) : std::nullopt;
}

}  // namespace

std::optional<ByteRange> ResolveRangeHeader(std::string_view header, uint64_t resource_size) {
  const ByteRange whole{0, resource_size};
  const std::vector<std::string> sides = base::SplitList(header, "=");
  if (sides.size() != 2 || !base::EqualsIgnoringCase(sides[0], "bytes")) return whole;
  const std::vector<std::string> specs = base::SplitList(sides[1], ",");
  if (specs.empty() || !std::ranges::all_of(specs, [](auto& s) { return !!ParseSpec(s); }))
    return whole;
  if (specs.size() > 1) return std::nullopt;

  const auto [first, last] = *ParseSpec(specs.front());
  if (!first) {
    // Of 1000 bytes, "-300" gives offset 700 and size 300, and "-5000" is capped to all 1000.
    const uint64_t size = std::min(*last, resource_size);
    return ByteRange{resource_size - size, size};
  }
  // An empty resource ends here too, so resource_size - 1 below cannot wrap.
  if (*first >= resource_size) return std::nullopt;
  // Both ends are inclusive, hence the + 1: "200-499" gives size 300.
  return ByteRange{*first, std::min(last.value_or(UINT64_MAX), resource_size - 1) - *first + 1};
}

}  // namespace net
