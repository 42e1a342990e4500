#pragma once

#include <node.h>
#include <uv.h>

#include <atomic>
#include <functional>
#include <semaphore>
#include <thread>

#include "platform/base/lifetime.h"
#include "vexbind/dictionary.h"

namespace ostrel {

// Runs Node on the UI thread, beside the toolkit's event loop.
//
// libuv must never block that thread. So an embed thread does the waiting, and whenever the loop
// has work asks the UI thread for one pass that does not wait. They take turns through a semaphore.
class NodeBindings {
 public:
  using ProcessCallback = std::function<void(vexbind::Dictionary& process)>;

  NodeBindings();
  ~NodeBindings();

  // Starts Node and V8, once for the process.
  static void Initialize();
  static node::MultiIsolatePlatform& platform();

  // The prototype of Node's EventEmitter, and `process`. Known once the environment is loading.
  static v8::Local<v8::Object> GetEmitterPrototype(v8::Isolate* isolate);
  static v8::Local<v8::Object> GetProcess(v8::Isolate* isolate);

  uv_loop_t& uv_loop() const { return *uv_loop_; }

  // Bootstraps Node in the context. Any thread may do that.
  void CreateEnvironment(v8::Local<v8::Context> context);
  // Lets `extend_process` add to `process`, runs the start script, and emits "loaded".
  void LoadEnvironment(const ProcessCallback& extend_process);

  // From now on timers and I/O are served whenever the UI thread's event loop runs.
  void RunMessageLoop();

  // Emits "exit" on `process`.
  void EmitExit(int code);

  // Has `handler` run where `process.exit()` or an uncaught exception would end the process.
  void SetExitHandler(std::function<void(int code)> handler);
  // Unwinds the scripts that are running, and lets no other begin.
  void StopScripts();

 private:
  void EnterScript(const std::function<void()>& call);

  void UvRunOnce();
  void EmbedThreadRunner();
  void PollEvents();
  void WakeupEmbedThread();
  bool IsWaitOutdated() const;

  uv_loop_t* const uv_loop_ = uv_default_loop();
  v8::Isolate* isolate_ = nullptr;
  node::Environment* uv_env_ = nullptr;

  int script_depth_ = 0;
  bool pass_put_off_ = false;
  bool stopped_ = false;

  uv_async_t wakeup_;
  int poll_timeout_ms_ = 0;
  uint64_t poll_deadline_ = 0;
  std::counting_semaphore<> may_poll_{0};
  std::atomic<bool> embed_closed_ = false;
  std::thread embed_thread_;

  base::Lifetime lifetime_;
  const std::function<void()> run_pass_ = lifetime_.Guard([this] { UvRunOnce(); });
};

}  // namespace ostrel
