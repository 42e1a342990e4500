#pragma once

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

}  // namespace base
