/*
 * Puts an icon with clicks and an optional menu into the system tray. A click is posted as a task
 * to the UI thread, and the menu is filled afresh from its source each time it is about to show.
 */
#include "platform/ui/status_icon.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>

#include "platform/base/lifetime.h"
#include "platform/base/task_runner.h"
#include "platform/ui/qt/image_conversions.h"
#include "platform/ui/qt/item_menu.h"
#include "platform/ui/qt/key_conversions.h"

namespace ui {
namespace {

class QtStatusIcon final : public StatusIcon {
 public:
  explicit QtStatusIcon(ClickCallback clicked) : clicked_(std::move(clicked)) {
    QObject::connect(&icon_, &QSystemTrayIcon::activated, [this](auto reason) {
      // Other reasons, such as a middle click, report nothing.
      if (reason == QSystemTrayIcon::Trigger) Report(Click::kLeft);
      if (reason == QSystemTrayIcon::DoubleClick) Report(Click::kLeftDouble);
      if (reason == QSystemTrayIcon::Context) Report(Click::kRight);
    });
  }

  void SetImage(const gfx::Image& image) override {
    // The icon appears in the tray with its first image, not before.
    icon_.setIcon(gfx::ToQIcon(image));
    icon_.show();
  }

  void SetToolTip(const std::string& tool_tip) override {
    icon_.setToolTip(QString::fromStdString(tool_tip));
  }

  void SetContextMenu(MenuSource source) override {
    const std::shared_ptr<QMenu> menu = source ? CreateMenu() : nullptr;
    if (menu) {
      // A shared pointer in the menu's own connection would keep the menu alive for ever. The
      // locked one keeps it alive while it is being filled, even if `source` replaces it.
      QObject::connect(menu.get(), &QMenu::aboutToShow, [weak_menu = std::weak_ptr(menu), source] {
        if (const auto menu = weak_menu.lock()) SetMenuItems(*menu, source());
      });
    }
    // The icon does not own its menu, so it gets the new one before menu_ lets go of the old.
    icon_.setContextMenu(menu.get());
    menu_ = menu;
  }

  gfx::Rect GetBounds() const override {
    const QRect bounds = icon_.geometry();
    return {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
  }

 private:
  void Report(Click click) {
    // The icon has no focus, so no key event has told of the modifiers.
    const int flags = ToEventFlags(QGuiApplication::queryKeyboardModifiers());
    // The modifiers are read at the click, as they may change before the task runs. The task holds
    // its own copy of the callback.
    base::UiThread().PostTask(lifetime_.Guard(std::bind_front(clicked_, click, flags)));
  }

  const ClickCallback clicked_;
  std::shared_ptr<QMenu> menu_;
  // Declared after menu_, so it goes before the menu it points to.
  QSystemTrayIcon icon_;
  base::Lifetime lifetime_;
};

}  // namespace

bool StatusIcon::IsTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

std::unique_ptr<StatusIcon> StatusIcon::Create(ClickCallback clicked) {
  return std::make_unique<QtStatusIcon>(std::move(clicked));
}

}  // namespace ui
