#include "ostrel/common/javascript_environment.h"

#include "halvek/common/file_bindings.h"
#include "halvek/common/path_bindings.h"
#include "halvek/common/shared_memory_bindings.h"
#include "halvek/common/url_bindings.h"
#include "ostrel/common/resources_path.h"
#include "platform/base/command_line.h"
#include "platform/base/files.h"
#include "platform/extensions/module_system.h"
#include "vexbind/dictionary.h"

namespace ostrel {
namespace {

std::vector<std::filesystem::path> FindModuleSearchRoots() {
  std::filesystem::path root = base::CommandLine::ForCurrentProcess().GetSwitchValue("source-root");
  if (root.empty()) root = GetResourcesPath() / "app.asar";
  if (!base::PathExists(root))
    root = base::PathService::Get(base::PathKey::kSourceRoot).value_or("");

  std::vector<std::filesystem::path> roots;
  if (base::PathExists(root)) {
    std::error_code error;
    root = std::filesystem::absolute(root, error);
    roots = {root, root / "app", root / "app" / "node_modules", root / "node_modules"};
  }
  roots.push_back(GetResourcesPath() / "lumeth.asar");
  return roots;
}

// Found once, for the UI thread's environment: workers must not read the command line, and the
// application may change the working folder.
const std::vector<std::filesystem::path>& GetModuleSearchRoots() {
  static const std::vector<std::filesystem::path> roots = FindModuleSearchRoots();
  return roots;
}

}  // namespace

JavascriptEnvironment::JavascriptEnvironment(std::unique_ptr<IsolateHolder> holder)
    : holder_(std::move(holder)),
      locker_(isolate()),
      entered_isolate_(isolate()),
      handles_(isolate()),
      source_map_(GetModuleSearchRoots()) {
  const v8::HandleScope handles(isolate());
  context()->Enter();
  bindings_.emplace(isolate());
  SetUpModuleSystem();
}

JavascriptEnvironment::~JavascriptEnvironment() {
  const v8::HandleScope handles(isolate());
  script_context_.reset();
  bindings_.reset();
  context()->Exit();
}

void JavascriptEnvironment::Abandon() {
  isolate()->Exit();
  holder_->Abandon();
}

void JavascriptEnvironment::SetUpModuleSystem() {
  extensions::ScriptContext& script = script_context_.emplace(context(), source_map_);
  script.module_system().RegisterNativeHandler(
      "path", std::make_unique<halvek::PathBindings>(script, source_map_));

  auto quarn = vexbind::Dictionary::CreateEmpty(isolate());
  quarn.Set("shared_memory", halvek::SharedMemoryBindings::CreateApiObject(script))
      .Set("file", halvek::FileBindings::CreateApiObject(script))
      .Set("url", halvek::URLBindings::CreateApiObject(script));
  script.Define(context()->Global(), "quarn", quarn.GetHandle());
}

}  // namespace ostrel
