#include "platform/base/pickle.h"

#include <bit>
#include <cstring>

namespace base {
namespace {

static_assert(std::endian::native == std::endian::little);
constexpr size_t kWord = sizeof(uint32_t);

std::optional<uint32_t> ReadWord(std::string_view data) {
  if (data.size() < kWord) return std::nullopt;
  uint32_t word;
  memcpy(&word, data.data(), kWord);
  return word;
}

std::optional<std::string_view> ReadCounted(std::string_view data) {
  const auto length = ReadWord(data);
  if (!length || *length > data.size() - kWord) return std::nullopt;
  return data.substr(kWord, *length);
}

}  // namespace

std::optional<uint32_t> UnpickleUInt32(std::string_view pickle) {
  const auto payload = ReadCounted(pickle);
  return payload ? ReadWord(*payload) : std::nullopt;
}

std::optional<std::string> PickleBytes(std::string_view bytes) {
  if (bytes.size() > INT32_MAX) return std::nullopt;
  const uint32_t length = bytes.size();
  const uint32_t payload_length = kWord + (length + kWord - 1) / kWord * kWord;

  std::string pickle(kWord + payload_length, '\0');
  memcpy(&pickle[0], &payload_length, kWord);
  memcpy(&pickle[kWord], &length, kWord);
  bytes.copy(&pickle[2 * kWord], length);
  return pickle;
}

std::optional<std::string_view> UnpickleBytes(std::string_view pickle) {
  const auto payload = ReadCounted(pickle);
  return payload ? ReadCounted(*payload) : std::nullopt;
}

}  // namespace base
