#include "ostrel/browser/api/ostrel_api_app.h"

#include "chromium_src/chrome/browser/browser_process_impl.h"
#include "halvek/common/v8_worker_thread.h"
#include "ostrel/app/ostrel_content_client.h"
#include "ostrel/browser/api/ostrel_api_session.h"
#include "ostrel/browser/browser.h"
#include "ostrel/browser/ostrel_browser_main_parts.h"
#include "ostrel/browser/relauncher.h"
#include "ostrel/common/native_module.h"
#include "ostrel/common/ostrel_command_line.h"
#include "ostrel/common/vexbind_converters/value_converter.h"
#include "platform/base/command_line.h"
#include "platform/base/memory_pressure.h"
#include "platform/base/path_service.h"
#include "platform/content/resource_dispatcher_host_delegate.h"
#include "platform/ui/toolkit.h"

namespace ostrel::api {
namespace {

std::optional<base::PathKey> GetPathKey(std::string_view name) {
  using enum base::PathKey;
  constexpr std::pair<std::string_view, base::PathKey> kNames[] = {
      {"appData", kAppData},
      {"userData", kUserData},
      {"cache", kAppData},
      {"userCache", kUserCache},
      {"home", kHome},
      {"temp", kTemp},
      {"userDesktop", kDesktop},
      {"desktop", kDesktop},
      {"exe", kExecutable},
      {"module", kModule},
      {"documents", kDocuments},
      {"downloads", kDownloads},
      {"music", kMusic},
      {"pictures", kPictures},
      {"videos", kVideos},
      {"pepperFlashSystemPlugin", kPepperFlashSystemPlugin},
      {"widevineCDMAdapter", kWidevineCdmAdapter},
      {"extensionsDir", kExtensions},
      {"sourceDir", kSourceRoot},
  };
  for (const auto& [known, key] : kNames) {
    if (known == name) return key;
  }
  return std::nullopt;
}

// The engine takes its switches as one C string, where a NUL would drop all that follows.
std::string_view WithoutNul(std::string_view text, const char* what) {
  if (text.find('\0') != text.npos)
    throw vexbind::TypeError(std::string(what) + " cannot contain a NUL character");
  return text;
}

void AppendSwitch(std::string_view name, std::optional<std::string> value) {
  base::CommandLine::ForCurrentProcess().AppendSwitch(
      WithoutNul(name, "A switch"), WithoutNul(value.value_or(""), "The value of a switch"));
  if (name != "ppapi-flash-path") return;

  std::vector<content::PepperPluginInfo> plugins;
  AddPepperFlashFromCommandLine(plugins);
  for (const content::PepperPluginInfo& plugin : plugins) content::RegisterPepperPlugin(plugin);
}

void AppendArgument(std::string_view argument) {
  base::CommandLine::ForCurrentProcess().AppendArgument(
      std::string(WithoutNul(argument, "An argument")));
}

void Initialize(vexbind::Dictionary& exports) {
  exports.Set("App", App::GetConstructor(exports.isolate()))
      .Set("app", App::Create(exports.isolate()))
      .SetMethod("appendSwitch", &AppendSwitch)
      .SetMethod("appendArgument", &AppendArgument);
}

const NativeModule kModule("ostrel_browser_app", &Initialize);

}  // namespace

void App::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  // These work on any receiver, so they can be passed around as plain functions.
  prototype.SetMethod("quit", [] { Browser::Get().Quit(); })
      .SetMethod("exit", [](std::optional<int> code) { Browser::Get().Exit(code.value_or(0)); })
      .SetMethod("focus", [] { Browser::Get().Focus(); })
      .SetMethod("getVersion", [] { return Browser::Get().GetVersion(); })
      .SetMethod("setVersion", [](std::string version) { Browser::Get().SetVersion(version); })
      .SetMethod("getName", [] { return Browser::Get().GetName(); })
      .SetMethod("setName", [](std::string name) { Browser::Get().SetName(name); })
      .SetMethod("setAppUserModelId",
                 [](std::string id) { Browser::Get().SetAppUserModelID(std::move(id)); })
      .SetMethod("isReady", [] { return Browser::Get().is_ready(); })
      .SetMethod("setBadgeCount", [](int count) { return false; })
      .SetMethod("getBadgeCount", [] { return 0; });

  prototype.SetMethod("setPath", &App::SetPath)
      .SetMethod("getPath", &App::GetPath)
      .SetMethod("setDesktopName", &App::SetDesktopName)
      .SetMethod("getLocale", &App::GetLocale)
      .SetMethod("setLocale", &App::SetLocale)
      .SetMethod("relaunch", &App::Relaunch)
      .SetMethod("isAccessibilitySupportEnabled", &App::IsAccessibilitySupportEnabled)
      .SetMethod("sendMemoryPressureAlert", &App::SendMemoryPressureAlert)
      .SetMethod("disableHardwareAcceleration", &App::DisableHardwareAcceleration)
      .SetMethod("_startWorker", &App::StartWorker)
      .SetMethod("stopWorker", &App::StopWorker)
      .SetMethod("_postMessage", &App::PostMessage);
  BuildShellPrototype(prototype);
}

vexbind::Handle<App> App::Create(v8::Isolate* isolate) {
  if (App* const existing = BrowserProcessImpl::Get().app()) return vexbind::CreateHandle(existing);
  return Init(isolate, std::make_unique<App>());
}

void App::AfterInit() {
  Browser::Get().AddObserver(this);
  BrowserProcessImpl::Get().set_app(this);
  WhenListenedTo("login", &content::AllowLogins);
  new_profiles_ = Profile::CreationCallbacks().Add([this](Profile& profile) {
    const v8::HandleScope handles(isolate());
    Emit("browser-context-created", Session::CreateFrom(isolate(), profile));
  });
}

void App::WillDestroy() {
  ReleaseSingleInstance();
  network_changes_.reset();
  new_profiles_.reset();
  if (BrowserProcessImpl::Get().app() == this) BrowserProcessImpl::Get().set_app(nullptr);
  Browser::Get().RemoveObserver(this);
}

void App::OnBeforeQuit(bool& prevent_default) { prevent_default = Emit("before-quit"); }

void App::OnWillQuit(bool& prevent_default) { prevent_default = Emit("will-quit"); }

void App::OnWindowAllClosed() { Emit("window-all-closed"); }

void App::OnQuit() {
  Emit("quit", OstrelBrowserMainParts::Get().GetExitCode());
  halvek::V8WorkerThread::StopAll();
  ReleaseSingleInstance();
}

void App::OnWillFinishLaunching() { Emit("will-finish-launching"); }

void App::OnFinishLaunching(const base::DictionaryValue& launch_info) {
  network_changes_ = net::NetworkChangeNotifier::Create([this](net::Connectivity connectivity) {
    Emit(connectivity == net::Connectivity::kOnline ? "network-connected" : "network-disconnected");
  });
  Emit("ready", launch_info);
}

void App::OnAccessibilitySupportChanged() {
  Emit("accessibility-support-changed", IsAccessibilitySupportEnabled());
}

std::filesystem::path App::GetPath(std::string_view name) const {
  const std::optional<base::PathKey> key = GetPathKey(name);
  const auto path = key ? base::PathService::Get(*key) : std::nullopt;
  if (!path) throw vexbind::Error("Failed to get path");
  return *path;
}

void App::SetPath(std::string_view name, std::filesystem::path path) {
  if (!path.is_absolute()) throw vexbind::Error("path must be absolute");
  const std::optional<base::PathKey> key = GetPathKey(name);
  if (!key) throw vexbind::Error("Failed to set path");
  base::PathService::Override(*key, std::move(path));
}

std::string App::GetLocale() const { return BrowserProcessImpl::Get().GetApplicationLocale(); }

void App::SetLocale(std::string locale) {
  BrowserProcessImpl::Get().SetApplicationLocale(std::move(locale));
}

bool App::Relaunch(std::optional<vexbind::Dictionary> options) {
  const auto args = options ? options->Get<std::vector<std::string>>("args") : std::nullopt;
  const auto program = options ? options->Get<std::filesystem::path>("execPath") : std::nullopt;
  if (!args && !program) return RelaunchApp(OstrelCommandLine::argv());

  std::vector<std::string> argv = args.value_or(std::vector<std::string>());
  argv.insert(argv.begin(), program && !program->empty() ? *program : GetPath("exe"));
  return RelaunchApp(argv);
}

bool App::IsAccessibilitySupportEnabled() const { return ui::IsAccessibilityActive(); }

void App::SendMemoryPressureAlert() { base::MemoryPressureListeners().Notify(); }

void App::DisableHardwareAcceleration() {
  if (Browser::Get().is_ready())
    throw vexbind::Error(
        "app.disableHardwareAcceleration() can only be called before app is ready");
  base::CommandLine::ForCurrentProcess().AppendSwitch("disable-gpu");
}

}  // namespace ostrel::api
