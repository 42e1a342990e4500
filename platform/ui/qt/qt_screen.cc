/*
 * Presents Qt's screens as Display values and tells observers how the set changes. Qt's signals
 * carry no detail here: each one only posts a Compare, which takes a fresh snapshot, sets it
 * against displays_ and reports the differences. Nothing is compared while nobody observes, so
 * displays_ may grow stale until the first observer arrives.
 */
#include <QCursor>
#include <QGuiApplication>
#include <QInputDevice>
#include <QScreen>
#include <algorithm>

#include "platform/base/observer_list.h"
#include "platform/base/task_runner.h"
#include "platform/ui/qt/geometry_conversions.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {

int RotationOf(const QScreen& screen) {
  switch (screen.orientation()) {
    case Qt::PortraitOrientation:
      return 90;
    case Qt::InvertedLandscapeOrientation:
      return 180;
    case Qt::InvertedPortraitOrientation:
      return 270;
    default:
      return 0;
  }
}

// X11 does not tell which display a touch screen lies on.
bool HasTouchScreen() {
  // One touch device marks every display: with a touch panel beside a plain monitor, both report
  // has_touch.
  return std::ranges::any_of(QInputDevice::devices(), [](const QInputDevice* device) {
    return device->type() == QInputDevice::DeviceType::TouchScreen;
  });
}

Display ToDisplay(const QScreen& screen) {
  // The id depends on the screen's name alone, so it survives a change of geometry or scale and
  // lets Compare pair a display with its former self.
  return {.id = qChecksum(screen.name().toUtf8()),
          .bounds = gfx::FromQRect(screen.geometry()),
          .work_area = gfx::FromQRect(screen.availableGeometry()),
          .scale_factor = screen.devicePixelRatio(),
          .rotation = RotationOf(screen),
          .has_touch = HasTouchScreen()};
}

class QtScreen final : public Screen {
 public:
  QtScreen() : displays_(GetAllDisplays()) {
    // screenAdded tells only of later screens, so those already present are watched here.
    for (QScreen* screen : QGuiApplication::screens()) Watch(screen);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, [this](QScreen* screen) {
      Watch(screen);
      CompareSoon();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, [this] { CompareSoon(); });
  }

  void AddObserver(DisplayObserver* observer) override {
    // The first observer starts from the present and hears nothing of earlier changes. For a later
    // one a refresh would swallow a difference that the others have yet to be told.
    if (observers_.empty()) displays_ = GetAllDisplays();
    observers_.AddObserver(observer);
  }

  void RemoveObserver(DisplayObserver* observer) override { observers_.RemoveObserver(observer); }

  gfx::Point GetCursorScreenPoint() const override { return gfx::FromQPoint(QCursor::pos()); }

  // With every monitor unplugged, Qt keeps a stand-in.
  std::vector<Display> GetAllDisplays() const override {
    std::vector<Display> displays;
    for (const QScreen* screen : QGuiApplication::screens()) displays.push_back(ToDisplay(*screen));
    return displays;
  }

 private:
  void Watch(QScreen* screen) {
    const auto changed = [this] { CompareSoon(); };
    QObject::connect(screen, &QScreen::geometryChanged, changed);
    QObject::connect(screen, &QScreen::availableGeometryChanged, changed);
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, changed);
    QObject::connect(screen, &QScreen::orientationChanged, changed);
  }

  // One change comes as several signals.
  void CompareSoon() {
    // Several signals post several tasks; the first Compare takes in the new state and the rest
    // find no difference.
    if (!observers_.empty()) base::UiThread().PostTask([this] { Compare(); });
  }

  void Compare() {
    const std::vector<Display> now = GetAllDisplays();
    // displays_ is up to date before anyone is told, and the loops run over local copies, so an
    // observer that calls back in cannot disturb them.
    const std::vector<Display> before = std::exchange(displays_, now);
    for (const Display& display : before) {
      if (std::ranges::count(now, display.id, &Display::id) == 0) {
        observers_.Notify(&DisplayObserver::OnDisplayRemoved, display);
      }
    }
    for (const Display& display : now) {
      const auto old = std::ranges::find(before, display.id, &Display::id);
      // Removals have gone out by now. Swapping one monitor for another gives OnDisplayRemoved,
      // then OnDisplayAdded; an unchanged display gives nothing.
      if (old == before.end()) {
        observers_.Notify(&DisplayObserver::OnDisplayAdded, display);
      } else if (*old != display) {
        observers_.Notify(&DisplayObserver::OnDisplayMetricsChanged, *old, display);
      }
    }
  }

  std::vector<Display> displays_;  // As the observers know them.
  base::ObserverList<DisplayObserver> observers_;
};

}  // namespace

Screen& Screen::Get() {
  // Never deleted, so the connections and tasks that hold `this` stay valid. The first call needs
  // a QGuiApplication, whose signals the constructor connects to.
  static QtScreen& instance = *new QtScreen;
  return instance;
}

}  // namespace ui
