/*
 * Takes apart one received crash message. DecodeRequestKeys checks the bytes and turns the key
 * slots into a map of cleaned texts, while TakeAncillary walks the control buffer for the sender's
 * credentials and the passed descriptors. The two share no state.
 */
#include "platform/os/linux/crash/crash_request.h"

#include <cstddef>
#include <cstring>

#include "platform/base/strings.h"

namespace os::crash {
namespace {

std::string CleanText(const char* text, size_t size) {
  // A text that fills its field has no terminator, so strnlen stops at the field's end.
  std::string clean(text, strnlen(text, size));
  std::erase(clean, '\r');
  std::erase(clean, '\n');
  if (base::IsValidUtf8(clean)) return clean;
  // One bad byte turns all the non-ASCII bytes into '?', those of valid characters too.
  for (char& c : clean)
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  return clean;
}

}  // namespace

std::optional<std::map<std::string, std::string>> DecodeRequestKeys(std::string_view bytes) {
  constexpr size_t kHeaderSize = offsetof(Request, keys);
  Request header;
  if (bytes.size() < kHeaderSize) return std::nullopt;
  memcpy(&header, bytes.data(), kHeaderSize);
  // The count is bounded before it is multiplied, and the size must match exactly: two keys mean
  // the header plus 2 * 384 bytes.
  if (header.magic != kRequestMagic || header.key_count > kMaxKeys ||
      bytes.size() != kHeaderSize + header.key_count * sizeof(Key))
    return std::nullopt;

  std::map<std::string, std::string> keys;
  for (uint32_t i = 0; i < header.key_count; ++i) {
    Key key;
    memcpy(&key, bytes.data() + kHeaderSize + i * sizeof key, sizeof key);
    // A later key of the same name replaces an earlier one.
    if (std::string name = CleanText(key.name, sizeof key.name); !name.empty())
      keys[std::move(name)] = CleanText(key.value, sizeof key.value);
  }
  return keys;
}

Ancillary TakeAncillary(msghdr& message, ssize_t size) {
  Ancillary ancillary;
  if (size < 0) return ancillary;
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level != SOL_SOCKET) continue;
    if (header->cmsg_type == SCM_CREDENTIALS && header->cmsg_len == CMSG_LEN(sizeof(ucred))) {
      ancillary.sender.emplace();
      memcpy(&*ancillary.sender, CMSG_DATA(header), sizeof(ucred));
    } else if (header->cmsg_type == SCM_RIGHTS) {
      // cmsg_len counts the header too; with 8 bytes beyond it, this gives two descriptors.
      const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      for (size_t i = 0; i < count; ++i) {
        int fd;
        memcpy(&fd, CMSG_DATA(header) + i * sizeof fd, sizeof fd);
        ancillary.descriptors.emplace_back(fd);
      }
    }
  }
  return ancillary;
}

}  // namespace os::crash
