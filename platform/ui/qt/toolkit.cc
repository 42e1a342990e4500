#include "platform/ui/toolkit.h"

#include <xcb/xcb.h>

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QThread>

#include "platform/base/message_loop.h"

namespace ui {
namespace {

class Application : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    if (thread() != QThread::currentThread()) return QApplication::notify(receiver, event);
    const base::HandlingEvent handling;
    return QApplication::notify(receiver, event);
  }
};

class QtToolkit : public Toolkit {
 public:
  QtToolkit() {
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt would crash on a display without OpenGL, such as many a remote one.
    const QOpenGLContext* const context = QOpenGLContext::globalShareContext();
    if (context && !context->isValid())
      QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  }

 private:
  // The application's own arguments are none of Qt's business. Windows are X11 windows, on a
  // Wayland desktop too.
  int argc_ = 3;
  const char* argv_[4] = {"halvek", "-platform", "xcb"};
  Application application_{argc_, const_cast<char**>(argv_)};
};

class AccessibilityWatch final : public QAccessible::ActivationObserver {
 public:
  explicit AccessibilityWatch(std::function<void()> on_change) : on_change_(std::move(on_change)) {
    QAccessible::installActivationObserver(this);
  }
  ~AccessibilityWatch() override { QAccessible::removeActivationObserver(this); }

 private:
  void accessibilityActiveChanged(bool active) override {
    if (std::exchange(active_, active) != active) on_change_();
  }

  const std::function<void()> on_change_;
  bool active_ = IsAccessibilityActive();
};

}  // namespace

std::unique_ptr<Toolkit> Toolkit::Create() {
  // Qt would abort. The trial connection stays open meanwhile, as a server may reset when its last
  // client leaves.
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> trial(
      xcb_connect(nullptr, nullptr), &xcb_disconnect);
  if (xcb_connection_has_error(trial.get())) return nullptr;
  return std::make_unique<QtToolkit>();
}

namespace {
std::string& DesktopFileId() {
  static std::string id;
  return id;
}
}  // namespace

void SetDesktopFileId(std::string id) { DesktopFileId() = std::move(id); }

std::string GetDesktopFileId() {
  if (!DesktopFileId().empty()) return DesktopFileId();
  return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
}

bool IsAccessibilityActive() { return QAccessible::isActive(); }

std::shared_ptr<void> WatchAccessibility(std::function<void()> on_change) {
  return std::make_shared<AccessibilityWatch>(std::move(on_change));
}

}  // namespace ui
