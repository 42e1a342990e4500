#pragma once

#include <cstdint>
#include <span>

// Paul Hsieh's hash, which tells whether a picture changed: 0 for nothing, or for 2^31 bytes or
// more.
uint32_t SuperFastHash(std::span<const uint8_t> data);
