#include "ostrel/browser/api/ostrel_api_system_preferences.h"

#include "ostrel/common/native_module.h"
#include "platform/base/command_line.h"
#include "platform/ui/desktop_compositing.h"

namespace ostrel::api {
namespace {

// Whether a compositing manager blends windows, as the glass effect needs.
bool IsAeroGlassEnabled() {
  if (base::CommandLine::ForCurrentProcess().HasSwitch("disable-dwm-composition")) return false;
  return ui::IsDesktopCompositing();
}

// No theme of the desktop is read.
bool IsDarkMode() { return false; }

void Initialize(vexbind::Dictionary& exports) {
  exports.Set("systemPreferences", SystemPreferences::Create(exports.isolate()))
      .Set("SystemPreferences", SystemPreferences::GetConstructor(exports.isolate()));
}

const NativeModule kModule("ostrel_browser_system_preferences", &Initialize);

}  // namespace

void SystemPreferences::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("isAeroGlassEnabled", &IsAeroGlassEnabled)
      .SetMethod("isDarkMode", &IsDarkMode);
}

vexbind::Handle<SystemPreferences> SystemPreferences::Create(v8::Isolate* isolate) {
  return Init(isolate, std::make_unique<SystemPreferences>());
}

}  // namespace ostrel::api
