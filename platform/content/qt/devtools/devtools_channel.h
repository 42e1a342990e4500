#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/task_runner.h"
#include "platform/content/qt/devtools/devtools_transport.h"

namespace content {

class DevToolsSession;

// The one private connection to the engine. It hands each message to its session.
class DevToolsChannel {
 public:
  DevToolsChannel();

  // Runs `task` later, when no message is being handled further up the stack: the time to delete
  // what a listener may be in the middle of.
  void PostWhenIdle(base::Task task);

  // Handles a message that came another way, such as over a page's own channel, whose listeners
  // may as well be in the middle of what a task for when idle deletes.
  void Handle(const std::function<void()>& handler);

 private:
  friend class DevToolsSession;

  void Receive(std::string_view text);

  DevToolsTransport transport_;
  std::unordered_map<std::string, DevToolsSession*> sessions_;
  int depth_ = 0;
  std::vector<base::Task> when_idle_;
  base::Lifetime lifetime_;
};

}  // namespace content
