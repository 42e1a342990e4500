#include "ostrel/browser/api/ostrel_api_global_shortcut.h"

#include "ostrel/common/native_module.h"
#include "ostrel/common/vexbind_converters/accelerator_converter.h"

namespace ostrel::api {
namespace {

void Initialize(vexbind::Dictionary& exports) {
  exports.Set("globalShortcut", GlobalShortcut::Create(exports.isolate()));
}

const NativeModule kModule("ostrel_browser_global_shortcut", &Initialize);

}  // namespace

void GlobalShortcut::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("register", &GlobalShortcut::Register)
      .SetMethod("isRegistered", &GlobalShortcut::IsRegistered)
      .SetMethod("unregister", &GlobalShortcut::Unregister)
      .SetMethod("unregisterAll", &GlobalShortcut::UnregisterAll);
}

vexbind::Handle<GlobalShortcut> GlobalShortcut::Create(v8::Isolate* isolate) {
  return Init(isolate, std::make_unique<GlobalShortcut>());
}

bool GlobalShortcut::Register(const ui::Accelerator& accelerator, Callback callback) {
  if (!GlobalShortcutListener::GetInstance().RegisterAccelerator(accelerator, this)) return false;
  callbacks_[accelerator] = std::move(callback);
  return true;
}

void GlobalShortcut::Unregister(const ui::Accelerator& accelerator) {
  if (callbacks_.erase(accelerator)) {
    GlobalShortcutListener::GetInstance().UnregisterAccelerator(accelerator, this);
  }
}

void GlobalShortcut::UnregisterAll() {
  callbacks_.clear();
  GlobalShortcutListener::GetInstance().UnregisterAccelerators(this);
}

void GlobalShortcut::OnKeyPressed(const ui::Accelerator& accelerator) {
  const auto found = callbacks_.find(accelerator);
  if (found == callbacks_.end()) return;
  // The function may unregister or replace itself, which frees the entry's own copy.
  const Callback callback = found->second;
  callback();
}

}  // namespace ostrel::api
