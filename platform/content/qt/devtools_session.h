#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/values.h"

namespace content {

// The DevTools protocol spoken with the browser or with one target (a page, a frame in another
// process, a worker), over the private channel. Everything happens on the UI thread, in the order
// the engine sent it. Commands sent before the channel is up wait for it.
class DevToolsSession {
 public:
  struct Reply {
    base::Value result;  // Null when the command failed or the target went first.
    base::Value error;
  };
  using ReplyCallback = std::function<void(const Reply&)>;
  using Listener = std::function<void(const base::Value& params)>;
  // Listens for as long as it is held.
  using Subscription = std::shared_ptr<void>;

  virtual ~DevToolsSession() = default;

  // `done` runs exactly once, and never before Send returns.
  virtual void Send(std::string_view method, base::Value params = base::Value::object(),
                    ReplyCallback done = nullptr) = 0;

  // An event may have any number of listeners.
  [[nodiscard]] virtual Subscription On(std::string event, Listener listener) = 0;
};

}  // namespace content
