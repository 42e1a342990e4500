/*
 * Mixes bytes into 32 bits, four at a time, then the one to three left over, then stirs the result
 * so that the last bytes reach all of it. The arithmetic is unsigned and may wrap.
 */
#include "chromium_src/chrome/browser/media/webrtc/super_fast_hash.h"

#include <limits>

namespace {

// Low byte first on every machine: 0x34, 0x12 gives 0x1234.
uint32_t Get16Bits(const uint8_t* data) { return data[0] | (uint32_t{data[1]} << 8); }

}  // namespace

uint32_t SuperFastHash(std::span<const uint8_t> data) {
  if (data.empty() || data.size() > size_t{std::numeric_limits<int32_t>::max()}) return 0;
  const uint8_t* bytes = data.data();
  auto hash = static_cast<uint32_t>(data.size());
  // For 11 bytes, two rounds of four and a rest of 3.
  const size_t rest = data.size() & 3;
  for (size_t words = data.size() >> 2; words > 0; --words, bytes += 4) {
    hash += Get16Bits(bytes);
    const uint32_t mixed = (Get16Bits(bytes + 2) << 11) ^ hash;
    hash = (hash << 16) ^ mixed;
    hash += hash >> 11;
  }
  // The original reads the last odd byte as a signed char.
  const auto signed_byte = [](uint8_t byte) {
    // Sign extension matters from 0x80 up: 0xFF becomes 0xFFFFFFFF, not 0x000000FF.
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(byte)));
  };
  switch (rest) {
    case 3:
      hash += Get16Bits(bytes);
      hash ^= hash << 16;
      hash ^= signed_byte(bytes[2]) << 18;
      hash += hash >> 11;
      break;
    case 2:
      hash += Get16Bits(bytes);
      hash ^= hash << 11;
      hash += hash >> 17;
      break;
    case 1:
      hash += signed_byte(bytes[0]);
      hash ^= hash << 10;
      hash += hash >> 1;
      break;
  }
  hash ^= hash << 3;
  hash += hash >> 5;
  hash ^= hash << 4;
  hash += hash >> 17;
  hash ^= hash << 25;
  hash += hash >> 6;
  return hash;
}
