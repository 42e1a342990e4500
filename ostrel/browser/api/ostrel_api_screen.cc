#include "ostrel/browser/api/ostrel_api_screen.h"

#include "ostrel/browser/browser.h"
#include "ostrel/common/native_module.h"
#include "ostrel/common/vexbind_converters/gfx_converter.h"

namespace ostrel::api {
namespace {

void Initialize(vexbind::Dictionary& exports) {
  exports.Set("screen", Screen::Create(exports.isolate()))
      .Set("Screen", Screen::GetConstructor(exports.isolate()));
}

const NativeModule kModule("ostrel_common_screen", &Initialize);

}  // namespace

void Screen::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  const ui::Screen* const screen = &ui::Screen::Get();
  prototype.SetMethod("getCursorScreenPoint", [=] { return screen->GetCursorScreenPoint(); })
      .SetMethod("getPrimaryDisplay", [=] { return screen->GetPrimaryDisplay(); })
      .SetMethod("getAllDisplays", [=] { return screen->GetAllDisplays(); })
      .SetMethod("getDisplayNearestPoint",
                 [=](gfx::Point point) { return screen->GetDisplayNearestPoint(point); })
      .SetMethod("getDisplayMatching",
                 [=](gfx::Rect rect) { return screen->GetDisplayMatching(rect); });
}

vexbind::Handle<Screen> Screen::Create(v8::Isolate* isolate) {
  if (!Browser::Get().is_ready()) {
    throw vexbind::Error("Cannot initialize \"screen\" module before app is ready");
  }
  return Init(isolate, std::make_unique<Screen>());
}

void Screen::OnDisplayAdded(const ui::Display& display) { Emit("display-added", display); }

void Screen::OnDisplayRemoved(const ui::Display& display) { Emit("display-removed", display); }

void Screen::OnDisplayMetricsChanged(const ui::Display& before, const ui::Display& display) {
  std::vector<std::string> metrics;
  if (display.bounds != before.bounds) metrics.push_back("bounds");
  if (display.work_area != before.work_area) metrics.push_back("workArea");
  if (display.scale_factor != before.scale_factor) metrics.push_back("scaleFactor");
  if (display.rotation != before.rotation) metrics.push_back("rotation");
  Emit("display-metrics-changed", display, metrics);
}

}  // namespace ostrel::api
