#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>

#include "ostrel/browser/browser.h"
#include "platform/base/callback_list.h"
#include "sanvo/browser/browser_main_parts.h"

class BrowserProcessImpl;

namespace ostrel {

class IdleMemory;
class IsolateHolder;
class JavascriptEnvironment;
class NodeBindings;
class OstrelBindings;

// Orders the start and the end of the browser process, and owns what lasts in between.
class OstrelBrowserMainParts : public sanvo::BrowserMainParts {
 public:
  OstrelBrowserMainParts();
  ~OstrelBrowserMainParts() override;

  static OstrelBrowserMainParts& Get();

  Browser& browser() { return browser_; }
  // From the start of the event loop.
  IdleMemory& idle_memory() { return *idle_memory_; }

  // `callback` runs when the event loop has ended, before those registered earlier. Running the
  // returned function withdraws it.
  std::function<void()> RegisterDestructionCallback(std::function<void()> callback);

  // False until the event loop runs, and while "ready" is told: an exit ends at once till then.
  bool SetExitCode(int code);
  int GetExitCode() const { return exit_code_ ? *exit_code_ : 0; }

  // content::BrowserMainParts:
  void PreEarlyInitialization() override;
  void PreCreateThreads() override;
  void PreMainMessageLoopRun() override;
  void MainMessageLoopRun(int& exit_code) override;
  void PostMainMessageLoopRun() override;

 private:
  void RunApplicationScript();
  void FinishLaunching();
  void RunDestructionCallbacks();

  std::unique_ptr<BrowserProcessImpl> browser_process_;
  Browser browser_;
  std::future<std::unique_ptr<IsolateHolder>> bootstrapped_;
  // Never destroyed: Node keeps threads and handles in it to the very end.
  JavascriptEnvironment* js_env_ = nullptr;
  std::unique_ptr<NodeBindings> node_bindings_;
  std::unique_ptr<OstrelBindings> ostrel_bindings_;
  base::Subscription memory_pressure_;
  std::unique_ptr<IdleMemory> idle_memory_;
  std::map<uint64_t, std::function<void()>, std::greater<>> destruction_callbacks_;
  uint64_t last_callback_id_ = 0;
  int* exit_code_ = nullptr;
  bool is_telling_ready_ = false;
};

}  // namespace ostrel
