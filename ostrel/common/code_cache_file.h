#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// What V8 compiled of one script, under the script's name.
struct CompiledScript {
  std::string id;
  std::vector<uint8_t> data;

  bool operator==(const CompiledScript&) const = default;
};

// A file of compiled scripts, sealed with a digest: V8 trusts what it is given, so a file that was
// cut short or changed on disk must be refused whole.
std::string EncodeCodeCache(std::span<const CompiledScript> scripts);
std::optional<std::vector<CompiledScript>> DecodeCodeCache(std::string_view file);

// Far above what Node's own scripts take, about 5 MB.
inline constexpr size_t kMaxCodeCacheSize = 64 << 20;

}  // namespace ostrel
