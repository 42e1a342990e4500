#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A pickle is a 32-bit little-endian length and a payload of that length, a multiple of four.
// Its fields follow each other, each padded to four bytes: integers and booleans as themselves
// (booleans and 16-bit integers take a whole word), texts and byte strings as a signed 32-bit
// length and that many bytes, or UTF-16 units for a UTF-16 text. Reading checks every length
// against the data.
namespace base {

class Pickle {
 public:
  Pickle();

  Pickle& WriteBool(bool value) { return WriteUInt32(value ? 1 : 0); }
  Pickle& WriteUInt16(uint16_t value) { return WriteUInt32(value); }
  Pickle& WriteInt(int32_t value) { return WriteUInt32(static_cast<uint32_t>(value)); }
  Pickle& WriteUInt32(uint32_t value);
  Pickle& WriteInt64(int64_t value);
  Pickle& WriteString(std::string_view text) { return WriteBytes(text); }
  // Takes UTF-8 and writes UTF-16.
  Pickle& WriteString16(std::string_view text);
  Pickle& WriteBytes(std::string_view bytes);

  // The length and the payload.
  const std::string& data() const { return data_; }
  std::string_view payload() const { return std::string_view(data_).substr(sizeof(uint32_t)); }

 private:
  void Append(const void* bytes, size_t size);

  std::string data_;
};

// Reads the fields of a payload in order. A read that finds too little data fails, and so does
// every read after it.
class PickleIterator {
 public:
  explicit PickleIterator(std::string_view payload) : rest_(payload) {}

  // The payload of a whole pickle, when its length is right.
  static std::optional<PickleIterator> FromPickle(std::string_view pickle);

  std::optional<bool> ReadBool();
  std::optional<uint16_t> ReadUInt16();
  std::optional<int32_t> ReadInt();
  std::optional<uint32_t> ReadUInt32();
  std::optional<int64_t> ReadInt64();
  std::optional<std::string> ReadString() { return ReadBytes(); }
  // Reads UTF-16 and gives UTF-8.
  std::optional<std::string> ReadString16();
  std::optional<std::string> ReadBytes();

  bool AtEnd() const { return !failed_ && rest_.empty(); }

 private:
  std::optional<std::string_view> Take(size_t size);

  std::string_view rest_;
  bool failed_ = false;
};

std::optional<uint32_t> UnpickleUInt32(std::string_view pickle);

// The payload is a signed 32-bit length and that many bytes. Fails when there are too many.
std::optional<std::string> PickleBytes(std::string_view bytes);
std::optional<std::string_view> UnpickleBytes(std::string_view pickle);

}  // namespace base
