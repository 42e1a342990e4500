#include "ostrel/app/node_main.h"

#include <mutex>

#include "ostrel/common/javascript_environment.h"
#include "ostrel/common/node_embedding.h"
#include "ostrel/common/ostrel_command_line.h"
#include "platform/base/process.h"
#include "platform/base/task_runner.h"

namespace ostrel {
namespace {

// Runs tasks on Node's loop, without keeping it alive.
class UvTaskRunner : public base::TaskRunner {
 public:
  UvTaskRunner() {
    uv_async_init(uv_default_loop(), &wakeup_,
                  [](uv_async_t* handle) { static_cast<UvTaskRunner*>(handle->data)->RunTasks(); });
    wakeup_.data = this;
    uv_unref(reinterpret_cast<uv_handle_t*>(&wakeup_));
  }

  void PostTask(base::Task task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    uv_async_send(&wakeup_);
  }

 private:
  void RunTasks() {
    std::unique_lock lock(mutex_);
    const std::vector<base::Task> tasks = std::exchange(tasks_, {});
    lock.unlock();
    for (const base::Task& task : tasks) task();
  }

  uv_async_t wakeup_;
  std::mutex mutex_;
  std::vector<base::Task> tasks_;
};

}  // namespace

int NodeMain() {
  std::vector<std::string> argv = OstrelCommandLine::argv();
  argv.erase(argv.begin() + 1);
  InitializeNode(argv);
  base::TaskRunner::SetCurrent(std::make_shared<UvTaskRunner>());

  const JavascriptEnvironment js_env(
      std::make_unique<IsolateHolder>(*GetNodeInitialization().platform(), *uv_default_loop()));
  const v8::HandleScope handles(js_env.isolate());
  node::Environment* const environment =
      CreateNodeEnvironment(js_env.context(), GetNodeInitialization().args());
  for (const NativeModule* module : NativeModule::All()) {
    if (std::string_view(module->name) == "ostrel_common_asar")
      AddNativeModule(environment, *module);
  }

  node::LoadEnvironment(environment, [&](const node::StartExecutionCallbackInfo& info) {
    RunMainScript(info);
    return v8::Undefined(js_env.isolate());
  });
  base::Exit(node::SpinEventLoop(environment).FromMaybe(1));
}

}  // namespace ostrel
