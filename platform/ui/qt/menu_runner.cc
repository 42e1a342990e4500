#include <QMouseEvent>
#include <QPointer>

#include "platform/base/lifetime.h"
#include "platform/base/task_runner.h"
#include "platform/ui/menu.h"
#include "platform/ui/qt/item_menu.h"
#include "platform/ui/qt/popup_keeper.h"
#include "platform/ui/qt/widget_of_window.h"

namespace ui {
namespace {

class QtMenuRunner final : public MenuRunner, public QObject {
 public:
  explicit QtMenuRunner(Params params)
      : closed_(std::move(params.closed)), pointer_moved_(std::move(params.pointer_moved)) {
    SetMenuItems(*menu_, params.items);
    // The click that dismisses the menu must not also press the button that opened it.
    menu_->setAttribute(Qt::WA_NoMouseReplay);
    menu_->installEventFilter(this);
    if (params.owner) {
      owner_ = &WidgetOf(*params.owner);
      owner_->installEventFilter(this);
    }

    // Qt hides a menu before it triggers the chosen action; queueing restores the order.
    connect(menu_.get(), &QMenu::aboutToHide, this, &QtMenuRunner::ReportClosed,
            Qt::QueuedConnection);
    if (params.items.empty()) {
      ReportClosed();
    } else {
      menu_->popup({params.position.x, params.position.y});
    }
  }

 private:
  void ReportClosed() {
    if (closed_) base::UiThread().PostTask(lifetime_.Guard(std::exchange(closed_, nullptr)));
  }

  // A window that is being opened hides and shows on the way, and may then cover the menu.
  void OnOwnerHidden() {
    if (owner_ && owner_->isVisible()) {
      menu_->raise();
    } else {
      menu_->close();
    }
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != menu_.get()) {
      if (event->type() == QEvent::Hide) {
        base::UiThread().PostTask(lifetime_.Guard([this] { OnOwnerHidden(); }));
      }
    } else if (event->type() == QEvent::Close && PopupKeeper::IsKeeping()) {
      event->ignore();
      return true;
    } else if (event->type() == QEvent::MouseMove && pointer_moved_) {
      const QPoint point = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      if (menu_->geometry().contains(point)) return false;
      base::UiThread().PostTask(
          lifetime_.Guard(std::bind_front(pointer_moved_, gfx::Point{point.x(), point.y()})));
    }
    return false;
  }

  std::function<void()> closed_;
  const std::function<void(gfx::Point)> pointer_moved_;
  const std::shared_ptr<QMenu> menu_ = CreateMenu();
  QPointer<QWidget> owner_;
  base::Lifetime lifetime_;
};

}  // namespace

std::unique_ptr<MenuRunner> MenuRunner::Run(Params params) {
  return std::make_unique<QtMenuRunner>(std::move(params));
}

}  // namespace ui
