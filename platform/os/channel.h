#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/files.h"

namespace os {

// One end of a socket to another process that carries frames: each a pickle, whose first word is
// the length of the rest. Any thread may send; one thread receives.
class Channel {
 public:
  explicit Channel(base::ScopedFd socket) : socket_(std::move(socket)) {}

  // Blocks until the frame is sent. False once the other end has gone.
  bool Send(std::string_view frame);

  // Blocks until a whole frame has come, and gives its payload. Nothing once the other end has
  // gone or closed, or for a frame larger than `max_size` or of a length that is no pickle's:
  // then the channel is closed.
  std::optional<std::string> Receive(size_t max_size);

  // Ends the connection both ways: a Receive that waits returns nothing.
  void Close();

 private:
  const base::ScopedFd socket_;
  std::mutex sending_;
};

}  // namespace os
