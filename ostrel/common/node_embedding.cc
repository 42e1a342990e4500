/*
 * Starts Node for the process, creates environments, links native modules into them and runs the
 * main script. InitializeNode comes first, since CreateNodeEnvironment takes the platform and the
 * execution arguments from its result. A linked module is initialized through
 * InitializeNativeModule, which also gives a worker thread its bindings when it has none.
 */
#include "ostrel/common/node_embedding.h"

#include <uv.h>

#include <memory>
#include <optional>

#include "ostrel/common/node_code_cache.h"
#include "ostrel/common/uv_task_runner.h"
#include "platform/base/logging.h"
#include "platform/base/process.h"

static_assert(NODE_MODULE_VERSION == 108, "These are the headers of another Node than ours.");

namespace ostrel {
namespace {

node::InitializationResult* g_initialization = nullptr;
NodeProcess g_process = NodeProcess::kPlain;

// What one of Node's worker threads needs for the modules that it may use: bindings, and a task
// runner on its loop. They go as its environment is cleaned up, before the loop is closed.
class WorkerThreadBindings {
 public:
  static void SetUp(v8::Isolate* isolate) {
    auto* bindings = new WorkerThreadBindings(isolate);
    // The object owns itself until CleanUp deletes it. It keeps the handle because destroying that
    // would remove the hook.
    bindings->cleanup_ = node::AddEnvironmentCleanupHook(isolate, &CleanUp, bindings);
  }

 private:
  explicit WorkerThreadBindings(v8::Isolate* isolate)
      : runner_(std::make_shared<UvTaskRunner>(*node::GetCurrentEventLoop(isolate))) {
    base::TaskRunner::SetCurrent(runner_);
    bindings_.emplace(isolate);
  }

  static void CleanUp(void* self, void (*done)(void*), void* done_argument) {
    auto* bindings = static_cast<WorkerThreadBindings*>(self);
    bindings->bindings_.reset();
    base::TaskRunner::SetCurrent(nullptr);
    // Undoes the constructor's steps in reverse. The runner closes asynchronously on the loop, so
    // Node is told to go on only from the callback; calling done earlier would let it close the
    // loop under the runner.
    bindings->runner_->Close([bindings, done, done_argument] {
      delete bindings;
      done(done_argument);
    });
  }

  const std::shared_ptr<UvTaskRunner> runner_;
  std::optional<vexbind::PerIsolateData> bindings_;
  node::AsyncCleanupHookHandle cleanup_;
};

void InitializeNativeModule(v8::Local<v8::Object> exports, v8::Local<v8::Value>,
                            v8::Local<v8::Context> context, void* data) {
  v8::Isolate* const isolate = context->GetIsolate();
  const auto& module = *static_cast<const NativeModule*>(data);
  if (!vexbind::PerIsolateData::Current()) {
    if (module.threads == NativeModule::Threads::kMainOnly) {
      isolate->ThrowError("Native modules are available on the main thread only");
      return;
    }
    WorkerThreadBindings::SetUp(isolate);
  }
  vexbind::Dictionary dictionary(isolate, exports);
  // A C++ exception must not travel through the V8 and Node frames that called this, so it is
  // rethrown as a script exception.
  try {
    module.initialize(dictionary);
  } catch (const vexbind::Error& error) {
    isolate->ThrowError(vexbind::StringToV8(isolate, error.what()));
  }
}

// Node has reported the exception behind an empty value.
v8::Local<v8::Object> ObjectOrExit(v8::Local<v8::Value> value) {
  if (value.IsEmpty()) base::Exit(1);
  return value.As<v8::Object>();
}

}  // namespace

void InitializeNode(const std::vector<std::string>& argv, NodeProcess process) {
  g_process = process;
  // Released and never freed, because the platform it holds is used by environments and by callers
  // of GetNodeInitialization. The flag makes Node ignore the NODE_OPTIONS variable.
  g_initialization =
      node::InitializeOncePerProcess(argv, node::ProcessInitializationFlags::kDisableNodeOptionsEnv)
          .release();
  for (const std::string& error : g_initialization->errors()) LOG(ERROR) << error;
  // An early return is not always an error: options that only print something also end the process
  // here, with the exit code that Node chose.
  if (g_initialization->early_return()) base::Exit(g_initialization->exit_code());
}

// Valid only after InitializeNode; until then the pointer is null.
const node::InitializationResult& GetNodeInitialization() { return *g_initialization; }

NodeProcess GetNodeProcess() { return g_process; }

node::Environment* CreateNodeEnvironment(v8::Local<v8::Context> context,
                                         const std::vector<std::string>& argv) {
  v8::Isolate* const isolate = context->GetIsolate();
  node::SetIsolateUpForNode(isolate);
  CHECK(node::InitializeContext(context).IsJust());

  // Lives until the function returns, so that the code cache is filled by the loader that this
  // environment constructs.
  const NodeCodeCache::ScopedEnvironment caching;
  // Uses the default loop, the same one that NodeBindings runs, so its passes serve this
  // environment's timers and I/O.
  node::Environment* const environment = node::CreateEnvironment(
      node::CreateIsolateData(isolate, uv_default_loop(), g_initialization->platform()), context,
      argv, g_initialization->exec_args());
  CHECK(environment);
  // A default that NodeBindings::SetExitHandler can replace later.
  node::SetProcessExitHandler(environment, [](node::Environment*, int code) { base::Exit(code); });
  return environment;
}

void AddNativeModule(node::Environment* environment, const NativeModule& module) {
  // Node hands this pointer back as `data`, so the module must outlive the environment. The cast
  // only fits the untyped parameter; InitializeNativeModule reads it as const again.
  node::AddLinkedBinding(environment, module.name, &InitializeNativeModule,
                         const_cast<NativeModule*>(&module));
}

v8::Local<v8::Object> RequireBuiltin(const node::StartExecutionCallbackInfo& info,
                                     std::string_view name) {
  return ObjectOrExit(vexbind::CallFunction(info.process_object->GetIsolate(), info.native_require,
                                            info.native_require, name));
}

void RunMainScript(const node::StartExecutionCallbackInfo& info) {
  v8::Isolate* const isolate = info.process_object->GetIsolate();
  const v8::Local<v8::Object> asar = ObjectOrExit(
      vexbind::CallMethod(isolate, info.process_object, "_linkedBinding", "ostrel_common_asar"));
  // Has to come before runMain, because the browser's start script itself lies inside an asar
  // archive.
  vexbind::CallMethod(isolate, asar, "initAsarSupport", info.process_object, info.native_require);
  vexbind::CallMethod(isolate, RequireBuiltin(info, "module"), "runMain");
}

}  // namespace ostrel
