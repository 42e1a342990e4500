#include "ostrel/browser/api/ostrel_api_tray.h"

#include "ostrel/browser/api/ostrel_api_menu.h"
#include "ostrel/browser/browser.h"
#include "ostrel/common/native_module.h"
#include "ostrel/common/vexbind_converters/gfx_converter.h"

namespace ostrel::api {
namespace {

void CheckHighlightMode(vexbind::This<Tray>, vexbind::Arguments& args) {
  if (args.GetNext<bool>().has_value()) return;
  const auto mode = vexbind::ConvertFromV8<std::string>(args.isolate(), args.PeekNext());
  if (mode != "always" && mode != "never" && mode != "selection") args.ThrowError();
}

void Initialize(vexbind::Dictionary& exports) {
  exports.Set("Tray", Tray::GetConstructor(exports.isolate()));
}

const NativeModule kModule("ostrel_browser_tray", &Initialize);

}  // namespace

void Tray::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.MakeDestroyable()
      .SetMethod("setImage", &Tray::SetImage)
      .SetMethod("setToolTip", &Tray::SetToolTip)
      .SetMethod("displayBalloon", &Tray::DisplayBalloon)
      .SetMethod("popUpContextMenu", &Tray::PopUpContextMenu)
      .SetMethod("setContextMenu", &Tray::SetContextMenu)
      .SetMethod("getBounds", &Tray::GetBounds);

  // Trays here have no pressed image, title or highlight; portable applications still set them.
  prototype.SetMethod("setPressedImage", [](vexbind::This<Tray>, vexbind::Handle<NativeImage>) {})
      .SetMethod("setTitle", [](vexbind::This<Tray>, std::string) {})
      .SetMethod("setHighlightMode", &CheckHighlightMode);
}

std::unique_ptr<Tray> Tray::New(vexbind::Handle<NativeImage> image) {
  if (!Browser::Get().is_ready()) throw vexbind::Error("Cannot create Tray before app is ready");
  auto tray = std::make_unique<Tray>();
  tray->SetImage(image);
  return tray;
}

void Tray::DisplayBalloon(vexbind::Dictionary options) {
  const auto title = options.Get<std::string>("title");
  const auto content = options.Get<std::string>("content");
  if (!title || !content) throw vexbind::Error("'title' and 'content' must be defined");
  icon_.DisplayBalloon(options.Get<gfx::Image>("icon").value_or(gfx::Image()), *title, *content);
}

void Tray::PopUpContextMenu(std::optional<vexbind::Handle<Menu>> menu,
                            std::optional<gfx::Point> position) {
  vexbind::Dictionary(isolate(), GetWrapper()).SetHidden("popupMenu", menu);
  icon_.PopUpContextMenu(position.value_or(gfx::Point()),
                         menu && *menu ? &(*menu)->model() : nullptr);
}

void Tray::SetContextMenu(vexbind::Handle<Menu> menu) {
  vexbind::Dictionary(isolate(), GetWrapper()).SetHidden("contextMenu", menu);
  icon_.SetContextMenu(menu ? &menu->model() : nullptr);
}

void Tray::OnClicked(const gfx::Rect& bounds, int modifiers) {
  EmitClickEvent("click", bounds, modifiers);
}

void Tray::OnDoubleClicked(const gfx::Rect& bounds, int modifiers) {
  EmitClickEvent("double-click", bounds, modifiers);
}

void Tray::OnRightClicked(const gfx::Rect& bounds, int modifiers) {
  EmitClickEvent("right-click", bounds, modifiers);
}

void Tray::EmitClickEvent(std::string_view name, const gfx::Rect& bounds, int modifiers) {
  if (!IsDestroyed()) EmitWithFlags(name, modifiers, bounds);
}

void Tray::EmitBalloonEvent(std::string_view name) {
  if (!IsDestroyed()) Emit(name);
}

}  // namespace ostrel::api
