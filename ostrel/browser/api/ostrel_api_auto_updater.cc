#include "ostrel/browser/api/ostrel_api_auto_updater.h"

#include "ostrel/browser/window_list.h"
#include "ostrel/common/native_module.h"
#include "vexbind/arguments.h"

namespace auto_updater {

// The system's updater of this application, which on Linux is the package manager's business.
class AutoUpdater {
 public:
  static std::string GetFeedURL() { return ""; }
  static void SetFeedURL(const std::string& url,
                         const std::map<std::string, std::string>& headers) {}
  static void CheckForUpdates() {}
  static void QuitAndInstall() {}
};

}  // namespace auto_updater

namespace ostrel::api {
namespace {

void Initialize(vexbind::Dictionary& exports) {
  const vexbind::Handle<AutoUpdater> updater = AutoUpdater::Create(exports.isolate());
  exports.Set("autoUpdater", updater)
      .Set("AutoUpdater", updater->GetConstructor(exports.isolate()));
}

const NativeModule kModule("ostrel_browser_auto_updater", &Initialize);

}  // namespace

void AutoUpdater::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("checkForUpdates", &auto_updater::AutoUpdater::CheckForUpdates)
      .SetMethod("getFeedURL", &auto_updater::AutoUpdater::GetFeedURL)
      .SetMethod("setFeedURL", &AutoUpdater::SetFeedURL)
      .SetMethod("quitAndInstall", &AutoUpdater::QuitAndInstall);
}

vexbind::Handle<AutoUpdater> AutoUpdater::Create(v8::Isolate* isolate) {
  return Init(isolate, std::make_unique<AutoUpdater>());
}

AutoUpdater::~AutoUpdater() {
  if (observing_windows_) WindowList::RemoveObserver(this);
}

void AutoUpdater::SetFeedURL(vexbind::Arguments& arguments) {
  const auto url = arguments.Require<std::string>();
  // Headers that are no object, and values that are no strings, are passed over.
  const v8::Local<v8::Value> value = arguments.PeekNext();
  std::map<std::string, std::string> headers;
  if (!value.IsEmpty() && value->IsObject())
    headers = vexbind::ConvertFromV8<std::map<std::string, std::string>>(arguments.isolate(), value)
                  .value_or(headers);
  auto_updater::AutoUpdater::SetFeedURL(url, headers);
}

void AutoUpdater::QuitAndInstall() {
  if (WindowList::GetInstance().empty()) return auto_updater::AutoUpdater::QuitAndInstall();
  // Once the last has closed, this runs again. A window may refuse, and then nothing follows.
  if (!observing_windows_) WindowList::AddObserver(this);
  observing_windows_ = true;
  WindowList::CloseAllWindows();
}

}  // namespace ostrel::api
