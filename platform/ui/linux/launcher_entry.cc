/*
 * Implements the taskbar on Linux in two ways: progress is broadcast as a signal on the session
 * bus, and an overlay icon becomes a badge on the window's own icon. Buttons and thumbnail calls
 * return false and do nothing. The window is held by reference, so it must outlive the object.
 */
#include <QDBusConnection>
#include <QDBusMessage>

#include "platform/ui/taskbar.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"

namespace ui {
namespace {

// Docks know an application by its desktop entry.
QString ApplicationUri() {
  return QString::fromStdString("application://" + GetDesktopFileId() + ".desktop");
}

// Progress goes to whichever dock listens. No Linux desktop lets a window shape its thumbnail.
class LauncherEntry final : public Taskbar {
 public:
  explicit LauncherEntry(Window& window) : window_(window) {}

  ~LauncherEntry() override {
    // Whoever listens gets no other word that this object has gone, so progress still on show is
    // taken back here.
    if (shows_progress_) SetProgress(ProgressState::kNone, 0);
  }

  bool SetProgress(ProgressState state, int percent) override {
    shows_progress_ = state != ProgressState::kNone;
    QDBusMessage update = QDBusMessage::createSignal("/com/canonical/unity/launcherentry/1",
                                                     "com.canonical.Unity.LauncherEntry", "Update");
    // A percent of 45 goes out as 0.45. With kNone the bar is hidden whatever the number, and
    // kError alone asks for attention.
    update << ApplicationUri()
           << QVariantMap{{"progress", percent / 100.0},
                          {"progress-visible", shows_progress_},
                          {"urgent", state == ProgressState::kError}};
    // True means that the signal was queued, not that a dock heard it.
    return QDBusConnection::sessionBus().send(update);
  }

  bool SetOverlayIcon(const gfx::Image& icon, const std::string& description) override {
    window_.SetIconBadge(icon, description);
    return true;
  }

  bool AddButtons(std::span<const Button>, std::function<void(int)>) override { return false; }
  bool UpdateButtons(std::span<const Button>) override { return false; }
  bool SetThumbnailClip(std::optional<gfx::Rect>) override { return false; }
  bool SetThumbnailToolTip(const std::string&) override { return false; }

 private:
  Window& window_;
  bool shows_progress_ = false;
};

}  // namespace

std::unique_ptr<Taskbar> Taskbar::Create(Window& window) {
  return std::make_unique<LauncherEntry>(window);
}

}  // namespace ui
