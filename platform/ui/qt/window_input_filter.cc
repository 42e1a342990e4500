/*
 * Sees a window's events before Qt handles them and swallows those for which eventFilter returns
 * true. The delegate's hit test divides the window into client area, caption and edges: left
 * presses outside the client area become moves or resizes run by the window manager, and hovering
 * over an edge changes the cursor. A disabled window loses its input here, except for releases.
 * asked_for_drag_ links a press to its release, and cursor_edges_ records whether a cursor
 * override is in force.
 */
#include "platform/ui/qt/window_input_filter.h"

#include <QGuiApplication>

#include "platform/ui/linux/x11.h"
#include "platform/ui/qt/app_command_keys.h"
#include "platform/ui/qt/geometry_conversions.h"
#include "platform/ui/window.h"
#include "platform/ui/window_delegate.h"

namespace ui {
namespace {

Qt::Edges EdgesOf(HitTest hit) {
  switch (hit) {
    case HitTest::kLeft:
      return Qt::LeftEdge;
    case HitTest::kRight:
      return Qt::RightEdge;
    case HitTest::kTop:
      return Qt::TopEdge;
    case HitTest::kBottom:
      return Qt::BottomEdge;
    case HitTest::kTopLeft:
      return Qt::TopEdge | Qt::LeftEdge;
    case HitTest::kTopRight:
      return Qt::TopEdge | Qt::RightEdge;
    case HitTest::kBottomLeft:
      return Qt::BottomEdge | Qt::LeftEdge;
    case HitTest::kBottomRight:
      return Qt::BottomEdge | Qt::RightEdge;
    // The caption and the client area have no edges, which also means no resize cursor.
    default:
      return {};
  }
}

Qt::CursorShape ResizeCursor(Qt::Edges edges) {
  if (!(edges & (Qt::TopEdge | Qt::BottomEdge))) return Qt::SizeHorCursor;
  if (!(edges & (Qt::LeftEdge | Qt::RightEdge))) return Qt::SizeVerCursor;
  // Top left and bottom right compare equal and share one diagonal; top right gives true against
  // false and takes the other.
  return edges.testFlag(Qt::TopEdge) == edges.testFlag(Qt::LeftEdge) ? Qt::SizeFDiagCursor
                                                                     : Qt::SizeBDiagCursor;
}

HitTest HitTestAt(const WindowDelegate& delegate, const QMouseEvent& event) {
  return delegate.NonClientHitTest(gfx::FromQPoint(event.position().toPoint()));
}

// Releases get through, so that what was pressed before the window was disabled does not stick.
bool IsBlockedWhileDisabled(const QEvent& event) {
  if (event.type() == QEvent::MouseButtonRelease || event.type() == QEvent::KeyRelease) {
    return false;
  }
  return event.isInputEvent() || event.type() == QEvent::DragEnter ||
         event.type() == QEvent::DragMove || event.type() == QEvent::Drop;
}

}  // namespace

WindowInputFilter::WindowInputFilter(QWindow& handle, Window& window, WindowDelegate& delegate)
    : handle_(handle), window_(window), delegate_(delegate) {
  handle_.installEventFilter(this);
}

// The override cursor belongs to the whole application and would outlast this window.
WindowInputFilter::~WindowInputFilter() { UpdateCursor({}); }

bool WindowInputFilter::eventFilter(QObject* target, QEvent* event) {
  // Comes before the check for a disabled window, so that the cursor is reset there too.
  if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) UpdateCursor({});
  if (!window_.IsEnabled()) return IsBlockedWhileDisabled(*event);

  if (const std::optional<AppCommand> command = AppCommandOf(*event)) {
    delegate_.OnAppCommand(*command);
    // The event goes on to the window as well.
    return false;
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      return OnMousePress(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
      // The window manager, which came too late to see this, would wait for it for ever.
      if (std::exchange(asked_for_drag_, false)) x11::CancelMoveResize(handle_.winId());
      return false;
    case QEvent::MouseButtonDblClick:
      return OnDoubleClick(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove: {
      const auto& move = *static_cast<QMouseEvent*>(event);
      // While a button is down the cursor stays as it was.
      if (!move.buttons()) UpdateCursor(EdgesOf(HitTestAt(delegate_, move)));
      return false;
    }
    default:
      return false;
  }
}

bool WindowInputFilter::OnMousePress(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return false;
  const HitTest hit = HitTestAt(delegate_, event);
  // The second press of a double click must not start a drag.
  if (event.flags().testFlag(Qt::MouseEventCreatedDoubleClick)) return hit != HitTest::kClient;

  if (hit == HitTest::kCaption) {
    // True only if the request went out. A caption that may not move still swallows the press.
    asked_for_drag_ = window_.GetStyle().movable && handle_.startSystemMove();
  } else {
    asked_for_drag_ = hit != HitTest::kClient && handle_.startSystemResize(EdgesOf(hit));
  }
  return hit != HitTest::kClient;
}

bool WindowInputFilter::OnDoubleClick(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return false;
  const HitTest hit = HitTestAt(delegate_, event);
  if (hit == HitTest::kCaption && window_.GetStyle().resizable && window_.GetStyle().maximizable) {
    // Restores a maximized window and maximizes one in any other state.
    window_.SetMaximized(window_.GetShowState() != ShowState::kMaximized);
  }
  return hit != HitTest::kClient;
}

void WindowInputFilter::UpdateCursor(Qt::Edges edges) {
  if (edges == cursor_edges_) return;
  // At most one override is in force. Going from the left edge to the top left corner removes the
  // old cursor before setting the new one; going to the client area only removes it.
  if (std::exchange(cursor_edges_, edges)) QGuiApplication::restoreOverrideCursor();
  if (edges) QGuiApplication::setOverrideCursor(ResizeCursor(edges));
}

}  // namespace ui
