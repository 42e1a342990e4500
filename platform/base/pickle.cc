/*
 * Writes fields into a string that starts with its own payload length, and reads them back with
 * checks. Every write ends in Append, which pads the field and renews the length, so the string is
 * a whole pickle after each call. The iterator's reads all go through Take, which moves it
 * forward. The free functions at the end handle pickles of a single field without an iterator.
 */
#include "platform/base/pickle.h"

#include <bit>
#include <climits>
#include <cstring>

#include "platform/base/strings.h"

namespace base {
namespace {

// Integers are copied with memcpy and no byte swapping, so the format comes out little-endian only
// on such a machine.
static_assert(std::endian::native == std::endian::little);
constexpr size_t kWord = sizeof(uint32_t);

// Rounds up to whole words: 5 gives 8, and 8 stays 8. The three largest sizes wrap round to 0,
// which Take looks out for.
size_t Padded(size_t size) { return (size + kWord - 1) / kWord * kWord; }

std::optional<uint32_t> ReadWord(std::string_view data) {
  if (data.size() < kWord) return std::nullopt;
  uint32_t word;
  memcpy(&word, data.data(), kWord);
  return word;
}

std::optional<std::string_view> ReadCounted(std::string_view data) {
  const auto length = ReadWord(data);
  // ReadWord has found at least four bytes, so the subtraction cannot wrap.
  if (!length || *length > data.size() - kWord) return std::nullopt;
  return data.substr(kWord, *length);
}

}  // namespace

// Starts with a length of zero, so a pickle without fields is already complete.
Pickle::Pickle() : data_(kWord, '\0') {}

void Pickle::Append(const void* bytes, size_t size) {
  data_.append(static_cast<const char*>(bytes), size);
  // The data was a multiple of four before, so padding the whole pads just the new field. After
  // WriteBytes("abc") there are 12 bytes: the header, which says 8, the count 3, and "abc" with
  // one zero.
  data_.resize(Padded(data_.size()), '\0');
  const uint32_t length = data_.size() - kWord;
  memcpy(data_.data(), &length, kWord);
}

Pickle& Pickle::WriteUInt32(uint32_t value) {
  Append(&value, sizeof(value));
  return *this;
}

Pickle& Pickle::WriteInt64(int64_t value) {
  Append(&value, sizeof(value));
  return *this;
}

Pickle& Pickle::WriteString16(std::string_view text) {
  const std::u16string wide = Utf8ToUtf16(text);
  // A longer text is cut, at a count whose size in bytes still fits a signed 32-bit integer.
  const int32_t length = static_cast<int32_t>(std::min<size_t>(wide.size(), INT32_MAX / 2));
  WriteInt(length);
  Append(wide.data(), length * sizeof(char16_t));
  return *this;
}

Pickle& Pickle::WriteBytes(std::string_view bytes) {
  const int32_t length = static_cast<int32_t>(std::min<size_t>(bytes.size(), INT32_MAX));
  WriteInt(length);
  Append(bytes.data(), length);
  return *this;
}

std::optional<PickleIterator> PickleIterator::FromPickle(std::string_view pickle) {
  const auto length = ReadWord(pickle);
  // Asks for an exact match, so a pickle that is cut short or has bytes after it is refused.
  if (!length || *length != pickle.size() - kWord || *length % kWord) return std::nullopt;
  return PickleIterator(pickle.substr(kWord));
}

std::optional<std::string_view> PickleIterator::Take(size_t size) {
  // The padding must be there too: 5 bytes need 8 left. The last test catches a padded size that
  // wrapped to 0.
  if (failed_ || Padded(size) > rest_.size() || Padded(size) < size) {
    failed_ = true;
    return std::nullopt;
  }
  const std::string_view taken = rest_.substr(0, size);
  rest_.remove_prefix(Padded(size));
  return taken;
}

std::optional<bool> PickleIterator::ReadBool() {
  const auto word = ReadUInt32();
  // The word is already taken here, so the flag is what stops later reads from going on behind a
  // bad value.
  if (!word || *word > 1) {
    failed_ = true;
    return std::nullopt;
  }
  return *word == 1;
}

std::optional<uint16_t> PickleIterator::ReadUInt16() {
  const auto word = ReadUInt32();
  if (!word || *word > UINT16_MAX) {
    failed_ = true;
    return std::nullopt;
  }
  return static_cast<uint16_t>(*word);
}

std::optional<int32_t> PickleIterator::ReadInt() {
  const auto word = ReadUInt32();
  if (!word) return std::nullopt;
  return static_cast<int32_t>(*word);
}

std::optional<uint32_t> PickleIterator::ReadUInt32() {
  const auto bytes = Take(kWord);
  return bytes ? ReadWord(*bytes) : std::nullopt;
}

std::optional<int64_t> PickleIterator::ReadInt64() {
  const auto bytes = Take(sizeof(int64_t));
  if (!bytes) return std::nullopt;
  int64_t value;
  memcpy(&value, bytes->data(), sizeof(value));
  return value;
}

std::optional<std::string> PickleIterator::ReadString16() {
  const auto length = ReadInt();
  if (!length || *length < 0 || static_cast<size_t>(*length) > rest_.size() / 2) {
    failed_ = true;
    return std::nullopt;
  }
  const auto bytes = Take(*length * sizeof(char16_t));
  if (!bytes) return std::nullopt;
  std::u16string wide(*length, u'\0');
  // Copied rather than viewed in place, since the bytes need not be aligned for char16_t.
  memcpy(wide.data(), bytes->data(), bytes->size());
  return Utf16ToUtf8(wide);
}

std::optional<std::string> PickleIterator::ReadBytes() {
  const auto length = ReadInt();
  if (!length || *length < 0) {
    failed_ = true;
    return std::nullopt;
  }
  const auto bytes = Take(*length);
  if (!bytes) return std::nullopt;
  return std::string(*bytes);
}

// Ignores whatever follows the first word, and bytes after the pickle, which FromPickle would
// refuse.
std::optional<uint32_t> UnpickleUInt32(std::string_view pickle) {
  const auto payload = ReadCounted(pickle);
  return payload ? ReadWord(*payload) : std::nullopt;
}

std::optional<std::string> PickleBytes(std::string_view bytes) {
  // WriteBytes would cut the data to this size without a word.
  if (bytes.size() > INT32_MAX) return std::nullopt;
  return Pickle().WriteBytes(bytes).data();
}

// The result points into `pickle`, which must outlive it.
std::optional<std::string_view> UnpickleBytes(std::string_view pickle) {
  const auto payload = ReadCounted(pickle);
  return payload ? ReadCounted(*payload) : std::nullopt;
}

}  // namespace base
