#include "ostrel/app/node_main.h"

#include "ostrel/common/javascript_environment.h"
#include "ostrel/common/node_embedding.h"
#include "ostrel/common/ostrel_command_line.h"
#include "ostrel/common/uv_task_runner.h"
#include "platform/base/process.h"
#include "platform/base/task_runner.h"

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
    RunMainScript(info);
    return v8::Undefined(js_env.isolate());
  });
  base::Exit(node::SpinEventLoop(environment).FromMaybe(1));
}

}  // namespace ostrel
