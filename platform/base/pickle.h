#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A pickle is a 32-bit little-endian length and a payload of that length, a multiple of four.
// These are the pickles with one field. Reading checks every length against the data.
namespace base {

std::optional<uint32_t> UnpickleUInt32(std::string_view pickle);

// The payload is a signed 32-bit length and that many bytes. Fails when there are too many.
std::optional<std::string> PickleBytes(std::string_view bytes);
std::optional<std::string_view> UnpickleBytes(std::string_view pickle);

}  // namespace base
