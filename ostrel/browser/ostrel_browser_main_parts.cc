#include "ostrel/browser/ostrel_browser_main_parts.h"

#include "chromium_src/chrome/browser/browser_process_impl.h"
#include "chromium_src/chrome/browser/profiles/profile_manager.h"
#include "chromium_src/chrome/browser/ui/webui/chrome_web_ui_controller_factory.h"
#include "ostrel/browser/idle_memory.h"
#include "ostrel/common/api/ostrel_bindings.h"
#include "ostrel/common/javascript_environment.h"
#include "ostrel/common/node_bindings.h"
#include "ostrel/common/node_code_cache.h"
#include "platform/base/command_line.h"
#include "platform/base/files.h"
#include "platform/base/memory_pressure.h"
#include "platform/base/message_loop.h"
#include "platform/base/path_service.h"
#include "platform/base/process.h"
#include "platform/content/storage_partition.h"
#include "platform/os/memory_info.h"

namespace ostrel {
namespace {

OstrelBrowserMainParts* g_main_parts = nullptr;

}  // namespace

OstrelBrowserMainParts::OstrelBrowserMainParts()
    : node_bindings_(std::make_unique<NodeBindings>()),
      ostrel_bindings_(std::make_unique<OstrelBindings>()) {
  g_main_parts = this;
}

OstrelBrowserMainParts::~OstrelBrowserMainParts() = default;

OstrelBrowserMainParts& OstrelBrowserMainParts::Get() { return *g_main_parts; }

std::function<void()> OstrelBrowserMainParts::RegisterDestructionCallback(
    std::function<void()> callback) {
  const uint64_t id = ++last_callback_id_;
  destruction_callbacks_[id] = std::move(callback);
  return [this, id] { destruction_callbacks_.erase(id); };
}

bool OstrelBrowserMainParts::SetExitCode(int code) {
  if (!exit_code_ || is_telling_ready_) return false;
  *exit_code_ = code;
  return true;
}

// Node's bootstrap takes about as long as the toolkit's start, which comes next.
void OstrelBrowserMainParts::PreEarlyInitialization() {
  // In the cache folder, not the user data, which a second instance leaves as it was.
  if (const auto cache = base::PathService::Get(base::PathKey::kCache)) {
    NodeCodeCache::Enable(*cache / "halvek" / "Script Cache",
                          base::CommandLine::ForCurrentProcess().GetSwitchValue("js-flags"));
  }
  // Node's set-up of the process (its options, V8, OpenSSL's random source) as well.
  bootstrapped_ = std::async(std::launch::async, [&node = *node_bindings_] {
    NodeBindings::Initialize();
    return std::make_unique<IsolateHolder>(
        NodeBindings::platform(), node.uv_loop(),
        std::bind_front(&NodeBindings::CreateEnvironment, &node));
  });
}

void OstrelBrowserMainParts::PreCreateThreads() {
  browser_process_ = std::make_unique<BrowserProcessImpl>();
  browser_process_->local_state();
}

void OstrelBrowserMainParts::PreMainMessageLoopRun() {
  // The application comes before the engine, so that its switches, schemes and paths count.
  RunApplicationScript();
  // A quit from the main script, such as a second instance's, ends before any profile is opened.
  if (browser_.is_shutting_down()) return;

  memory_pressure_ = base::MemoryPressureListeners().Add([this] {
    if (browser_.is_shutting_down()) return;
    js_env_->isolate()->LowMemoryNotification();
    os::ReleaseFreeMemory();
  });
  // Node's start and ours run much that the application will not run again, in the libraries that
  // the engine and the toolkit have no use for.
  std::vector<const void*> libraries = {reinterpret_cast<const void*>(&node::InitializeContext),
                                        &g_main_parts};
  for (const char* name : {"libcrypto.so.3", "libssl.so.3", "libsqlite3.so.0", "libgio-2.0.so.0",
                           "libsecret-1.so.0"}) {
    if (const void* library = os::FindLibrary(name)) libraries.push_back(library);
  }
  idle_memory_ = std::make_unique<IdleMemory>(std::move(libraries));
  if (const auto user_data = base::PathService::Get(base::PathKey::kUserData))
    base::CreatePrivateDirectory(*user_data);
  content::WebUIControllerFactory::RegisterFactory(ChromeWebUIControllerFactory::GetInstance());
  // Before "ready": the engine's own start, and the first answer of its channel, which would
  // otherwise wait behind the first window that the application makes. The main script's timers
  // and reads wait for "ready" as ever.
  ProfileManager::GetLastUsedProfile().StartEngine([this] { FinishLaunching(); });
}

void OstrelBrowserMainParts::FinishLaunching() {
  if (browser_.is_shutting_down()) return;
  node_bindings_->RunMessageLoop();
  is_telling_ready_ = true;
  browser_.WillFinishLaunching();
  browser_.DidFinishLaunching({});
  is_telling_ready_ = false;
  idle_memory_->Schedule();
  // By now Node has compiled and run what a start needs.
  NodeCodeCache::Save();
}

void OstrelBrowserMainParts::RunApplicationScript() {
  js_env_ = new JavascriptEnvironment(bootstrapped_.get());
  const v8::HandleScope handles(js_env_->isolate());
  node_bindings_->LoadEnvironment(
      [this](vexbind::Dictionary& process) { ostrel_bindings_->BindTo(process); });
}

void OstrelBrowserMainParts::MainMessageLoopRun(int& exit_code) {
  exit_code_ = &exit_code;
  // The engine writes its latest cookies and storage only when it is shut down, which cannot be
  // done beneath a script. So Node's exit leaves through the event loop too, though without a word.
  node_bindings_->SetExitHandler([this](int code) {
    if (!SetExitCode(code)) base::Exit(code);
    node_bindings_->StopScripts();
    content::StoragePartition::FlushAll([] { base::MessageLoop::Get().QuitWhenIdle(); });
  });
}

void OstrelBrowserMainParts::PostMainMessageLoopRun() {
  node_bindings_->EmitExit(GetExitCode());
  NodeCodeCache::Save();
  RunDestructionCallbacks();
  // What native objects say from here on, as the profiles go, must not make scripts create more.
  node_bindings_->StopScripts();
  browser_process_->BeginShutdown();
}

void OstrelBrowserMainParts::RunDestructionCallbacks() {
  while (!destruction_callbacks_.empty())
    destruction_callbacks_.extract(destruction_callbacks_.begin()).mapped()();
  vexbind::PerIsolateData::Current()->DeleteReleased();
}

}  // namespace ostrel
