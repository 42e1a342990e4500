#pragma once

#include <memory>
#include <string>

#include "ostrel/browser/ui/ostrel_menu_model.h"
#include "platform/base/lifetime.h"
#include "platform/ui/notification.h"
#include "platform/ui/status_icon.h"

namespace ostrel {

class TrayIconObserver {
 public:
  // `modifiers` is a set of ui::EventFlags.
  virtual void OnClicked(const gfx::Rect& bounds, int modifiers) = 0;
  virtual void OnDoubleClicked(const gfx::Rect& bounds, int modifiers) = 0;
  // Only while the icon has no context menu.
  virtual void OnRightClicked(const gfx::Rect& bounds, int modifiers) = 0;
  virtual void OnBalloonShow() = 0;
  virtual void OnBalloonClicked() = 0;
  virtual void OnBalloonClosed() = 0;

 protected:
  ~TrayIconObserver() = default;
};

// An icon in the system tray, with its menu and its balloon. The observer may destroy it.
class TrayIcon {
 public:
  explicit TrayIcon(TrayIconObserver& observer);

  void SetImage(const gfx::Image& image) { icon_->SetImage(image); }
  void SetToolTip(const std::string& tool_tip);
  gfx::Rect GetBounds() const { return icon_->GetBounds(); }

  // Replaces a balloon that still shows.
  void DisplayBalloon(const gfx::Image& icon, const std::string& title, const std::string& content);

  void SetContextMenu(OstrelMenuModel* model);
  // Null means the context menu, and the origin means the place of the pointer.
  void PopUpContextMenu(gfx::Point position, OstrelMenuModel* model);

 private:
  void HandleClick(ui::StatusIcon::Click click, int modifiers);
  void HandleBalloonEvent(ui::Notification::Event event);

  TrayIconObserver& observer_;
  const std::unique_ptr<ui::StatusIcon> icon_;
  std::unique_ptr<ui::Notification> balloon_;
  std::weak_ptr<OstrelMenuModel> context_menu_;
  std::unique_ptr<ui::MenuRunner> popup_;
  base::Lifetime lifetime_;
};

}  // namespace ostrel
