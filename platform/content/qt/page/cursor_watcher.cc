/*
 * Turns cursor changes on the view's top-level window into DidChangeCursor for the page's
 * observers. An event filter on the view notes when the pointer enters or leaves, and adds or
 * removes a second filter on the window, whose CursorChange events carry the news.
 */
#include "platform/content/qt/page/cursor_watcher.h"

#include <QCursor>
#include <QPixmap>
#include <QWidget>

#include "platform/content/cursor.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/ui/qt/image_conversions.h"

namespace content {
namespace {

using enum Cursor::Type;

constexpr std::pair<Qt::CursorShape, Cursor::Type> kShapes[] = {
    {Qt::CrossCursor, kCross},
    {Qt::PointingHandCursor, kHand},
    {Qt::IBeamCursor, kIBeam},
    {Qt::WaitCursor, kWait},
    {Qt::WhatsThisCursor, kHelp},
    {Qt::SizeVerCursor, kNorthSouthResize},
    {Qt::SizeHorCursor, kEastWestResize},
    {Qt::SizeBDiagCursor, kNorthEastSouthWestResize},
    {Qt::SizeFDiagCursor, kNorthWestSouthEastResize},
    {Qt::SplitHCursor, kColumnResize},
    {Qt::SplitVCursor, kRowResize},
    {Qt::SizeAllCursor, kMove},
    {Qt::DragLinkCursor, kAlias},
    {Qt::BusyCursor, kProgress},
    {Qt::DragCopyCursor, kCopy},
    {Qt::BlankCursor, kNone},
    {Qt::ForbiddenCursor, kNotAllowed},
    {Qt::OpenHandCursor, kGrab},
    {Qt::ClosedHandCursor, kGrabbing},
};

Cursor FromQCursor(const QCursor& cursor) {
  // A pixmap goes first, since the shape of such a cursor is Qt::BitmapCursor, which the table
  // lacks.
  if (const QPixmap pixmap = cursor.pixmap(); !pixmap.isNull()) {
    return {kCustom,
            gfx::FromQImage(pixmap.toImage()),
            pixmap.devicePixelRatio(),
            {cursor.hotSpot().x(), cursor.hotSpot().y()}};
  }
  for (const auto& [shape, type] : kShapes) {
    if (shape == cursor.shape()) return {type};
  }
  // Shapes without an entry, such as Qt::ArrowCursor, end up as the default Cursor.
  return {};
}

}  // namespace

CursorWatcher::CursorWatcher(EnginePage& page, QWidget& view) : page_(page), view_(view) {
  view_.installEventFilter(this);
}

bool CursorWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &view_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
    // The view may have moved to another window since the last Enter, so the old one is let go
    // first.
    if (window_) window_->removeEventFilter(this);
    window_ = event->type() == QEvent::Enter ? view_.window()->windowHandle() : nullptr;
    if (window_) window_->installEventFilter(this);
  } else if (watched == window_ && event->type() == QEvent::CursorChange) {
    // The cursor is converted now, not when the task runs, as the window may have another by then.
    page_.RunInOrder([&page = page_, cursor = FromQCursor(window_->cursor())] {
      page.NotifyObservers(&WebContentsObserver::DidChangeCursor, cursor);
    });
  }
  // The events are only observed; true would keep them from the view and the window.
  return false;
}

}  // namespace content
