#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/files.h"
#include "platform/base/lifetime.h"

namespace content {

// A WebSocket client just good enough for the engine's DevTools server, which sends each message
// as one unmasked text frame. Qt's own client cannot adopt a descriptor.
class DevToolsTransport {
 public:
  // The server hangs up on anything much longer.
  static constexpr size_t kMaxMessageSize = 99 << 20;

  // `receive` may run a nested event loop; its text is good until it does.
  DevToolsTransport(base::ScopedFd socket, std::function<void(std::string_view)> receive,
                    std::function<void()> broken);
  ~DevToolsTransport();

  void Send(std::string_view message);

 private:
  void Read();
  void ReadHandshake();
  void DeliverMessages();
  std::optional<std::string_view> TakeFrame();
  void Write(std::string_view bytes);

  class ReadWatch;

  const base::ScopedFd socket_;
  const std::function<void(std::string_view)> receive_;
  const std::function<void()> broken_;
  std::unique_ptr<ReadWatch> read_watch_;
  bool is_open_ = false;
  bool is_delivery_posted_ = false;
  std::string unsent_;
  std::string input_;
  size_t consumed_ = 0;
  base::Lifetime lifetime_;
};

}  // namespace content
