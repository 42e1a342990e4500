#include "ostrel/browser/ui/tray_icon.h"

#include "ostrel/browser/browser.h"
#include "ostrel/browser/ui/views/menu_model_adapter.h"
#include "platform/base/logging.h"
#include "platform/base/strings.h"
#include "platform/ui/screen.h"

namespace ostrel {
namespace {

constexpr size_t kMaxToolTipLength = 127;
constexpr size_t kMaxBalloonTitleLength = 63;
constexpr size_t kMaxBalloonTextLength = 255;

}  // namespace

TrayIcon::TrayIcon(TrayIconObserver& observer)
    : observer_(observer),
      icon_(ui::StatusIcon::Create(std::bind_front(&TrayIcon::HandleClick, this))) {
  if (!ui::StatusIcon::IsTrayAvailable()) LOG(WARNING) << "Unable to create status tray icon.";
}

void TrayIcon::SetToolTip(const std::string& tool_tip) {
  icon_->SetToolTip(base::TruncateToUtf16Length(tool_tip, kMaxToolTipLength));
}

void TrayIcon::DisplayBalloon(const gfx::Image& icon, const std::string& title,
                              const std::string& content) {
  balloon_ =
      ui::Notification::Show({.app_name = Browser::Get().GetName(),
                              .title = base::TruncateToUtf16Length(title, kMaxBalloonTitleLength),
                              .text = base::TruncateToUtf16Length(content, kMaxBalloonTextLength),
                              .icon = icon},
                             std::bind_front(&TrayIcon::HandleBalloonEvent, this));
}

void TrayIcon::SetContextMenu(OstrelMenuModel* model) {
  context_menu_ = model ? model->GetWeakPtr() : std::weak_ptr<OstrelMenuModel>();
  icon_->SetContextMenu(model ? std::bind_front(BuildMenuItems, context_menu_)
                              : ui::StatusIcon::MenuSource());
}

void TrayIcon::PopUpContextMenu(gfx::Point position, OstrelMenuModel* model) {
  const std::weak_ptr self = lifetime_.Weak(this);
  std::vector<ui::MenuItem> items = BuildMenuItems(model ? model->GetWeakPtr() : context_menu_);
  if (self.expired()) return;
  popup_.reset();
  popup_ = ui::MenuRunner::Run(
      {.items = std::move(items),
       .position = position == gfx::Point() ? ui::Screen::Get().GetCursorScreenPoint() : position,
       .closed = [this] { popup_.reset(); }});
}

void TrayIcon::HandleClick(ui::StatusIcon::Click click, int modifiers) {
  switch (click) {
    case ui::StatusIcon::Click::kLeft:
      return observer_.OnClicked(GetBounds(), modifiers);
    case ui::StatusIcon::Click::kLeftDouble:
      return observer_.OnDoubleClicked(GetBounds(), modifiers);
    case ui::StatusIcon::Click::kRight:
      if (context_menu_.expired()) observer_.OnRightClicked(GetBounds(), modifiers);
  }
}

void TrayIcon::HandleBalloonEvent(ui::Notification::Event event) {
  switch (event) {
    case ui::Notification::Event::kShown:
      return observer_.OnBalloonShow();
    case ui::Notification::Event::kClicked:
      return observer_.OnBalloonClicked();
    case ui::Notification::Event::kClosed:
      return observer_.OnBalloonClosed();
    case ui::Notification::Event::kFailed:
      LOG(WARNING) << "Unable to create status tray balloon.";
  }
}

}  // namespace ostrel
