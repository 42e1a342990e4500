#pragma once

#include <sys/socket.h>
#include <sys/ucontext.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/files.h"

namespace os::crash {

// The environment variable that names the endpoint's folder, which holds these two files.
inline constexpr char kEndpointVariable[] = "HALVEK_CRASH_ENDPOINT";
inline constexpr char kSocketName[] = "socket";
// Eight bytes: the service's process id, or 0 while none runs.
inline constexpr char kServiceFileName[] = "service";
// The service finds the endpoint's listening socket here.
inline constexpr int kServiceEndpointFd = 3;

inline constexpr uint32_t kRequestMagic = 0x48764431;  // "1DvH"
inline constexpr int kMaxKeys = 64;
// 63 UTF-16 units take at most 189 bytes of UTF-8.
inline constexpr int kKeySize = 192;

struct Key {
  char name[kKeySize];
  char value[kKeySize];
};

// What a crashing thread sends, with the descriptor that the service answers on once the dump is
// written. The keys end the message, as many as `key_count` says.
struct Request {
  uint32_t magic;
  int32_t signal;
  int32_t code;
  int32_t thread;  // As the crashed process sees it.
  uint64_t address;
  uint64_t registers[NGREG];
  uint8_t float_state[512];  // The FXSAVE area.
  uint32_t key_count;
  Key keys[kMaxKeys];
};

// The keys of a request as it arrived, or nothing when it is not a whole request. Their texts are
// made valid UTF-8 without line breaks, so that none can start a line of its own in a file.
std::optional<std::map<std::string, std::string>> DecodeRequestKeys(std::string_view bytes);

// Room in a message for the descriptor that the service answers on.
struct DescriptorControl {
  alignas(cmsghdr) char bytes[CMSG_SPACE(sizeof(int))] = {};
};

// Makes `message` carry `fd`. Safe in a signal handler.
inline void AttachDescriptor(msghdr& message, DescriptorControl& control, int fd) {
  message.msg_control = control.bytes;
  message.msg_controllen = sizeof control.bytes;
  cmsghdr* const header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(sizeof(int));
  memcpy(CMSG_DATA(header), &fd, sizeof fd);
}

// What came with a message besides its bytes, the descriptors now owned here.
struct Ancillary {
  std::optional<ucred> sender;
  std::vector<base::ScopedFd> descriptors;
};

// Of a message that `recvmsg` returned `size` for. A failed call fills in nothing, so its control
// buffer holds whatever it held before, such as the numbers of descriptors long closed.
Ancillary TakeAncillary(msghdr& message, ssize_t size);

}  // namespace os::crash
