#include "ostrel/app/node_main.h"

#include <filesystem>

#include "ostrel/common/javascript_environment.h"
#include "ostrel/common/node_embedding.h"
#include "ostrel/common/ostrel_command_line.h"
#include "ostrel/common/uv_task_runner.h"
#include "platform/base/process.h"
#include "platform/base/task_runner.h"
#include "vexbind/dictionary.h"

namespace ostrel {

int NodeMain() {
  std::vector<std::string> argv = OstrelCommandLine::argv();
  argv.erase(argv.begin() + 1);
  InitializeNode(argv, NodeProcess::kPlain);
  base::TaskRunner::SetCurrent(std::make_shared<UvTaskRunner>(*uv_default_loop()));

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
    // Node finds its script by an absolute path, which it makes of a relative one itself only when
    // it runs alone.
    vexbind::Dictionary process(js_env.isolate(), info.process_object);
    if (auto args = process.Get<std::vector<std::string>>("argv");
        args && args->size() > 1 && !(*args)[1].empty() && !(*args)[1].starts_with('-')) {
      (*args)[1] = std::filesystem::absolute((*args)[1]).lexically_normal().string();
      process.Set("argv", *args);
    }
    RunMainScript(info);
    return v8::Undefined(js_env.isolate());
  });
  base::Exit(node::SpinEventLoop(environment).FromMaybe(1));
}

}  // namespace ostrel
