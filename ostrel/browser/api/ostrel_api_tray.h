#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ostrel/browser/api/trackable_object.h"
#include "ostrel/browser/ui/tray_icon.h"
#include "ostrel/common/vexbind_converters/image_converter.h"

namespace ostrel::api {

class Menu;

// An icon in the system tray. It leaves the tray one task after it is destroyed or collected.
class Tray : public TrackableObject<Tray>, private TrayIconObserver {
 public:
  static constexpr char kClassName[] = "Tray";
  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static std::unique_ptr<Tray> New(vexbind::Handle<NativeImage> image);

 private:
  void SetImage(vexbind::Handle<NativeImage> image) { icon_.SetImage(image->image()); }
  void SetToolTip(std::string tool_tip) { icon_.SetToolTip(tool_tip); }
  void DisplayBalloon(vexbind::Dictionary options);
  void PopUpContextMenu(std::optional<vexbind::Handle<Menu>> menu,
                        std::optional<gfx::Point> position);
  void SetContextMenu(vexbind::Handle<Menu> menu);
  gfx::Rect GetBounds() const { return icon_.GetBounds(); }

  // TrayIconObserver:
  void OnClicked(const gfx::Rect& bounds, int modifiers) override;
  void OnDoubleClicked(const gfx::Rect& bounds, int modifiers) override;
  void OnRightClicked(const gfx::Rect& bounds, int modifiers) override;
  void OnBalloonShow() override { EmitBalloonEvent("balloon-show"); }
  void OnBalloonClicked() override { EmitBalloonEvent("balloon-click"); }
  void OnBalloonClosed() override { EmitBalloonEvent("balloon-closed"); }

  void EmitClickEvent(std::string_view name, const gfx::Rect& bounds, int modifiers);
  void EmitBalloonEvent(std::string_view name);

  TrayIcon icon_{*this};
};

}  // namespace ostrel::api
