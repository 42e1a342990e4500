/*
 * Moves length-prefixed messages over a socket. Send writes the frame as it is given and adds no
 * length, so a frame meant for Receive must already start with the four bytes of length that
 * Receive strips.
 */
#include "platform/os/channel.h"

#include <sys/socket.h>

#include <cstring>

namespace os {
namespace {

bool ReceiveAll(int fd, char* into, size_t size) {
  while (size) {
    const ssize_t got = TEMP_FAILURE_RETRY(recv(fd, into, size, 0));
    if (got <= 0) return false;
    into += got;
    size -= got;
  }
  return true;
}

}  // namespace

bool Channel::Send(std::string_view frame) {
  std::lock_guard lock(sending_);
  while (!frame.empty()) {
    // A peer that has gone gives an error here, not a signal.
    const ssize_t sent =
        TEMP_FAILURE_RETRY(send(socket_.get(), frame.data(), frame.size(), MSG_NOSIGNAL));
    if (sent <= 0) return false;
    frame.remove_prefix(sent);
  }
  return true;
}

std::optional<std::string> Channel::Receive(size_t max_size) {
  uint32_t length = 0;
  if (!ReceiveAll(socket_.get(), reinterpret_cast<char*>(&length), sizeof(length))) return {};
  // Tested before the string is made, so that the peer cannot have us allocate more than max_size.
  // A length of 6 is refused too, as 6 % 4 is 2.
  if (length > max_size || length % sizeof(length)) {
    Close();
    return std::nullopt;
  }
  std::string payload(length, '\0');
  if (!ReceiveAll(socket_.get(), payload.data(), length)) return std::nullopt;
  return payload;
}

void Channel::Close() { shutdown(socket_.get(), SHUT_RDWR); }

}  // namespace os
