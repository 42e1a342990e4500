#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace net {

struct ByteRange {
  uint64_t first = 0;
  uint64_t size = 0;
  bool operator==(const ByteRange&) const = default;
};

// The bytes of a resource that a Range header asks for: all of them when it does not parse, and
// nothing when it asks for several ranges or for one outside the resource.
std::optional<ByteRange> ResolveRangeHeader(std::string_view header, uint64_t resource_size);

}  // namespace net
