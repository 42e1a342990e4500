/*
 * Drives a top-level window through two partners: widget_ for Qt's side and x11_ for place and
 * state. Setters pass requests to x11_, whose callback runs AnnounceChanges; that compares the
 * present state with announced_ and tells the delegate what differs. Callers give bounds in Qt's
 * units with the frame included; SetBounds takes the frame off, and SetInnerBounds applies the
 * limits and converts to pixels. Changes made in several steps set is_changing_, so that the
 * delegate hears only of the outcome.
 */
#include "platform/ui/qt/qt_window.h"

#include <QScopedValueRollback>
#include <QScreen>
#include <algorithm>

#include "platform/ui/qt/geometry_conversions.h"
#include "platform/ui/qt/image_conversions.h"
#include "platform/ui/qt/popup_keeper.h"
#include "platform/ui/qt/widget_of_window.h"
#include "platform/ui/qt/widget_view.h"
#include "platform/ui/window_delegate.h"

namespace ui {
namespace {

using State = X11Window::State;

// X11 has 16 bits for a position and the size together.
constexpr int kMaxCoordinate = 16383;
constexpr QSize kMaxSize(kMaxCoordinate, kMaxCoordinate);

Qt::WindowFlags FlagsFor(const Window::Params& params) {
  // A toolbar is a tool window even when it has a parent.
  Qt::WindowFlags flags = params.is_toolbar ? Qt::Tool : params.parent ? Qt::Dialog : Qt::Window;
  return flags.setFlag(Qt::WindowDoesNotAcceptFocus, !params.style.focusable);
}

// A screen's corner is the same point in both units; everything else is scaled around it.
QRect Scale(QRect rect, const QScreen& screen, qreal factor) {
  // On a screen whose corner is (1920, 0), factor 2 takes a 300x200 rectangle at (2020, 50) to
  // 600x400 at (2120, 100).
  const QPoint corner = screen.geometry().topLeft();
  return {corner + (rect.topLeft() - corner) * factor, rect.size() * factor};
}

// `fallback` stands in where `limit` is unbounded.
QSize ToQSize(gfx::Size limit, QSize fallback) {
  // Zero means unbounded, for each dimension by itself: a limit of 800x0 with a fallback of
  // 1920x1080 gives 800x1080.
  return QSize(limit.width ? limit.width : fallback.width(),
               limit.height ? limit.height : fallback.height())
      .boundedTo(kMaxSize);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const Params& params, WindowDelegate& delegate) {
  return std::make_unique<QtWindow>(params, delegate);
}

// The cast is unchecked: the window must be a QtWindow, as Create makes them.
QWidget& WidgetOf(Window& window) { return static_cast<QtWindow&>(window).widget(); }

QObject& LifeOf(Window& window) { return static_cast<QtWindow&>(window).life(); }

QtWindow::QtWindow(const Params& params, WindowDelegate& delegate)
    : delegate_(delegate),
      has_frame_(params.has_frame),
      widget_(FlagsFor(params), WidgetView::WidgetOf(params.contents),
              [this] {
                if (is_enabled_ && !is_closed_) delegate_.OnCloseRequested();
              }),
      x11_(widget_.winId(), [this] { AnnounceChanges(); }),
      input_filter_(*widget_.windowHandle(), *this, delegate),
      style_(params.style) {
  if (params.parent) {
    widget_.windowHandle()->setTransientParent(WidgetOf(*params.parent).windowHandle());
  }
  x11_.SetStyle(style_, has_frame_);
  // With this attribute show() makes the widget count as visible to Qt without putting it on the
  // screen. ShowInactive does that later.
  widget_.setAttribute(Qt::WA_DontShowOnScreen);
  const PopupKeeper keeper;
  widget_.show();
  // From here on the delegate may be called; until now AnnounceChanges has kept quiet.
  is_changing_ = false;
}

void QtWindow::Close() {
  // Set first, so that nothing below is announced. Destroying life_ then makes dialogs attached to
  // this window reject themselves, while the QtWindow itself lives on.
  is_closed_ = true;
  life_.reset();
  widget_.hide();
  Hide();
}

void QtWindow::ShowInactive() {
  if (is_closed_ || IsVisible()) return;
  x11_.Map([this] {
    const PopupKeeper keeper;
    // The widget may still count as visible from the constructor, and show() does nothing for a
    // visible widget. It has to be hidden before the attribute can change to any effect.
    widget_.hide();
    widget_.setAttribute(Qt::WA_DontShowOnScreen, false);
    // Or Qt would bring back the state in which it last saw the window.
    widget_.setWindowState(Qt::WindowNoState);
    widget_.setGeometry(GetInnerBounds());
    widget_.show();
  });
}

void QtWindow::Hide() {
  if (IsVisible()) x11_.Unmap([this] { widget_.hide(); });
}

void QtWindow::Activate() {
  if (IsVisible() && style_.focusable) x11_.Activate();
}

void QtWindow::Deactivate() {
  if (IsActive()) x11_.Deactivate();
}

void QtWindow::SetMinimized(bool minimized) { x11_.SetState(State::kMinimized, minimized); }

void QtWindow::SetMaximized(bool maximized) { x11_.SetState(State::kMaximized, maximized); }

void QtWindow::SetFullScreen(bool full_screen) {
  // Must come before the state changes, since SetSizeLimits does nothing once the window is full
  // screen.
  if (full_screen) SetSizeLimits({1, 1}, kMaxSize);
  x11_.SetState(State::kFullScreen, full_screen);
  if (!IsFullScreen()) SetBounds(GetBounds());  // Brings the limits back.
}

bool QtWindow::IsFullScreen() const { return x11_.Has(State::kFullScreen); }

ShowState QtWindow::GetShowState() const {
  // Several states can hold at once, so the order decides: a maximized window that is minimized
  // reports kMinimized.
  if (x11_.Has(State::kMinimized)) return ShowState::kMinimized;
  if (x11_.Has(State::kFullScreen)) return ShowState::kFullScreen;
  if (x11_.Has(State::kMaximized)) return ShowState::kMaximized;
  return ShowState::kNormal;
}

void QtWindow::SetBounds(const gfx::Rect& bounds) {
  {
    // Holds announcements back over both steps. The scope has to end before AnnounceChanges, which
    // would otherwise stay silent.
    const QScopedValueRollback changing(is_changing_, true);
    // Kept for comparison: at a height of 600 a 30 unit title bar leaves 570 inside, and if it
    // shrinks to 28 the second pass makes that 572.
    const gfx::Insets frame = GetFrameInsets();
    SetInnerBounds(gfx::Inset(bounds, frame));
    // A window whose size has become fixed may just have got a thinner frame.
    if (GetFrameInsets() != frame) SetInnerBounds(gfx::Inset(bounds, GetFrameInsets()));
  }
  AnnounceChanges();
}

void QtWindow::SetInnerBounds(const gfx::Rect& wanted) {
  // A visible full-screen window keeps its geometry; a hidden one still accepts bounds.
  if (IsFullScreen() && IsVisible()) return;
  const QScreen& screen = *widget_.screen();
  const QSize minimum = ToQSize(constraints_.minimum, {1, 1});
  const gfx::Size maximum = constraints_.EffectiveMaximum();
  // The minimum is applied last and so wins over the maximum. With a minimum of 200x0, a wanted
  // 100x50 becomes 200x50.
  const QRect inner(QPoint(std::clamp(wanted.x, -kMaxCoordinate, kMaxCoordinate),
                           std::clamp(wanted.y, -kMaxCoordinate, kMaxCoordinate)),
                    QSize(wanted.width, wanted.height)
                        .boundedTo(ToQSize(maximum, screen.virtualSize()))
                        .expandedTo(minimum));

  if (style_.resizable) {
    // Without a maximum, the size set here is capped at the virtual desktop, yet the window may be
    // resized up to kMaxSize.
    SetSizeLimits(minimum, ToQSize(maximum, kMaxSize));
  } else {
    // Equal limits are what fixes the size, so they have to move along with every new size.
    SetSizeLimits(inner.size(), inner.size());
  }
  if (!IsVisible()) widget_.setGeometry(inner);
  x11_.SetGeometry(gfx::FromQRect(Scale(inner, screen, screen.devicePixelRatio())));
}

void QtWindow::SetSizeLimits(QSize minimum, QSize maximum) {
  // SetFullScreen has lifted the limits; they stay lifted until it calls SetBounds on the way out.
  if (IsFullScreen()) return;
  widget_.setMinimumSize(minimum);
  widget_.setMaximumSize(maximum);
}

QRect QtWindow::GetInnerBounds() const {
  const QScreen& screen = *widget_.screen();
  return Scale(gfx::ToQRect(x11_.geometry()), screen, 1 / screen.devicePixelRatio());
}

gfx::Rect QtWindow::GetBounds() const {
  // Negative insets add the frame back, the reverse of what SetBounds does.
  return gfx::Inset(gfx::FromQRect(GetInnerBounds()), -GetFrameInsets());
}

gfx::Insets QtWindow::GetFrameInsets() const {
  const gfx::Insets& pixels = x11_.frame();
  // Each side is rounded by itself: 45 pixels at a ratio of 1.5 give 30.
  const auto scale = [&](int length) { return qRound(length / widget_.devicePixelRatio()); };
  return {scale(pixels.left), scale(pixels.top), scale(pixels.right), scale(pixels.bottom)};
}

void QtWindow::SetSizeConstraints(const SizeConstraints& constraints) {
  constraints_ = constraints;
  // Applies the new limits to the present size: a window 300 wide grows to 400 under a minimum of
  // 400.
  SetBounds(GetBounds());
}

void QtWindow::SetStyle(const WindowStyle& style) {
  // Read before the style changes, as a new style may alter the frame. Setting it again at the end
  // keeps the outer bounds.
  const gfx::Rect bounds = GetBounds();
  {
    const QScopedValueRollback changing(is_changing_, true);
    style_ = style;
    SetFlag(Qt::WindowDoesNotAcceptFocus, !style_.focusable);
    // SetFlag does this only when the flag really changes, so it is done here for the other case.
    x11_.SetStyle(style_, has_frame_);
  }
  SetBounds(bounds);
}

void QtWindow::SetAlwaysOnTop(bool on_top) { x11_.SetState(State::kAbove, on_top); }

bool QtWindow::IsAlwaysOnTop() const { return x11_.Has(State::kAbove); }

void QtWindow::SetSkipTaskbar(bool skip) { x11_.SetState(State::kSkipTaskbar, skip); }

void QtWindow::SetIgnoreMouseEvents(bool ignore) { SetFlag(Qt::WindowTransparentForInput, ignore); }

void QtWindow::FlashFrame(bool flash) { x11_.SetState(State::kDemandsAttention, flash); }

// QWidget's own setter would hide the window. This one only overwrites our hints.
void QtWindow::SetFlag(Qt::WindowType flag, bool on) {
  QWindow& handle = *widget_.windowHandle();
  if (handle.flags().testFlag(flag) == on) return;
  // Read before setFlag, which may overwrite this state along with the hints; it is put back
  // below.
  const bool on_top = IsAlwaysOnTop();
  handle.setFlag(flag, on);
  x11_.SetStyle(style_, has_frame_);
  SetAlwaysOnTop(on_top);
}

void QtWindow::SetTitle(const std::string& title) {
  // QWidget's setter gives "[*]" a meaning, and doubling it takes that away.
  widget_.setWindowTitle(QString::fromStdString(title).replace("[*]", "[*][*]"));
}

void QtWindow::SetBackgroundColor(uint32_t argb) {
  QPalette palette;
  // fromRgb ignores the alpha byte, so 0x80FF0000 gives an opaque red.
  palette.setColor(QPalette::Window, QColor::fromRgb(argb));
  widget_.setPalette(palette);
}

void QtWindow::SetIcon(const gfx::Image& icon) { widget_.SetIcon(gfx::ToQIcon(icon)); }

void QtWindow::SetIconBadge(const gfx::Image& badge, const std::string& description) {
  widget_.SetIconBadge(gfx::ToQIcon(badge));
  widget_.setAccessibleDescription(QString::fromStdString(description));
}

void QtWindow::SetBar(View* bar, int height) {
  widget_.SetBar(bar ? &WidgetView::WidgetOf(*bar) : nullptr, height);
}

// The delegate may change the window again, so each step looks afresh.
void QtWindow::AnnounceChanges() {
  const auto changed = [this](auto& announced, const auto& now) {
    // The tests come before the exchange, so a change that is held back stays unrecorded and is
    // found by the next call.
    return !is_changing_ && !is_closed_ && std::exchange(announced, now) != now;
  };
  // The delegate may close the window in any of these calls, which silences the rest, but must not
  // destroy it, as the later steps still read its members.
  if (changed(announced_.show_state, GetShowState())) delegate_.OnShowStateChanged();
  if (changed(announced_.origin, GetBounds().origin())) delegate_.OnMoved();
  if (changed(announced_.size, GetBounds().size())) delegate_.OnResized();
  if (changed(announced_.active, IsActive())) delegate_.OnActivationChanged(IsActive());
}

}  // namespace ui
