#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/values.h"

namespace content {

class DevToolsChannel;

// The DevTools protocol spoken with the browser or with one target (a page, a frame in another
// process, a worker), over the private channel. Everything happens on the UI thread, in the order
// the engine sent it. Commands sent before the session is open wait for it.
class DevToolsSession {
 public:
  struct Reply {
    base::Value result;  // Null when the command failed or the target went first.
    base::Value error;
  };
  using ReplyCallback = std::function<void(const Reply&)>;
  using Listener = std::function<void(const base::Value& params)>;
  using EventListener = std::function<void(const std::string& event, const base::Value& params)>;
  // Listens for as long as it is held.
  using Subscription = std::shared_ptr<void>;

  explicit DevToolsSession(DevToolsChannel& channel);
  DevToolsSession(const DevToolsSession&) = delete;
  DevToolsSession& operator=(const DevToolsSession&) = delete;
  ~DevToolsSession();

  // `done` runs exactly once, and never before Send returns.
  void Send(std::string_view method, base::Value params = base::Value::object(),
            ReplyCallback done = nullptr);

  // An event may have any number of listeners.
  [[nodiscard]] Subscription On(std::string event, Listener listener);
  [[nodiscard]] Subscription OnAny(EventListener listener);

  // Takes the id that the engine gave the session; the browser's own is empty.
  void Open(std::string id);
  // Fails the commands that await answers. Those sent from now on wait for the next Open.
  void Close();
  const std::optional<std::string>& id() const { return id_; }

 private:
  friend class DevToolsChannel;

  struct Entry {
    std::weak_ptr<void> subscription;
    std::shared_ptr<EventListener> listener;
  };

  Subscription Subscribe(std::string event, EventListener listener);
  void Write(base::Value command);
  void Receive(base::Value& message);

  DevToolsChannel& channel_;
  std::optional<std::string> id_;
  std::vector<base::Value> unsent_;
  int last_command_id_ = 0;
  std::map<int, ReplyCallback> awaited_;
  // Those of every event are under the empty name.
  std::map<std::string, std::vector<Entry>, std::less<>> listeners_;
};

}  // namespace content
