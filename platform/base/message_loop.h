#pragma once

#include "platform/base/task_runner.h"

namespace base {

// The event loop of the UI thread, which is the thread that creates it. There is one, and it
// needs the toolkit (ui::Toolkit) to outlive it.
class MessageLoop {
 public:
  MessageLoop();
  ~MessageLoop();

  static MessageLoop& Get();

  void Run();

  // Makes Run return after the tasks posted so far, also out of a blocking dialog. If Run has not
  // been called yet, it will return as soon as it has run them.
  void QuitWhenIdle();
};

// Runs `task` on the UI thread once the event being handled there is done: sooner than a posted
// task, which waits for the next turn of the loop, and like one outside whoever handles the event,
// such as the engine in the middle of its own task. Those of one event run in their order. Call it
// on the UI thread.
void PostAfterEvent(Task task);

// The handling of one event of the UI thread, which the toolkit marks around each.
class HandlingEvent {
 public:
  HandlingEvent();
  HandlingEvent(const HandlingEvent&) = delete;
  HandlingEvent& operator=(const HandlingEvent&) = delete;
  ~HandlingEvent();
};

}  // namespace base
