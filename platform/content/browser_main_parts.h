#pragma once

namespace content {

// The steps of the browser process, in their order. The engine starts when it is first needed.
class BrowserMainParts {
 public:
  virtual ~BrowserMainParts() = default;

  // The toolkit and the UI thread's task runner come after this one.
  virtual void PreEarlyInitialization() {}
  virtual void PreCreateThreads() {}
  virtual void PreMainMessageLoopRun() {}
  // The event loop runs next. The process will end with what `exit_code` then holds.
  virtual void MainMessageLoopRun(int& exit_code) {}
  // Has to destroy every browser context.
  virtual void PostMainMessageLoopRun() {}
};

}  // namespace content
