/*
 * Turns a Qt cursor into the platform's own. One with a pixmap becomes a custom cursor with its
 * image, scale and hot spot; the others are looked up by shape.
 */
#include "platform/content/qt/cursor_conversions.h"

#include <QPixmap>

#include "platform/ui/qt/image_conversions.h"

namespace content {
namespace {

using enum Cursor::Type;

// Searched from the top, with one row for each Qt shape listed. Qt::ArrowCursor has no row, so it
// ends as the default Cursor.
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

}  // namespace

Cursor FromQCursor(const QCursor& cursor) {
  // This test comes first because a pixmap cursor reports Qt::BitmapCursor, which the table lacks.
  if (const QPixmap pixmap = cursor.pixmap(); !pixmap.isNull()) {
    return {kCustom,
            gfx::FromQImage(pixmap.toImage()),
            pixmap.devicePixelRatio(),
            {cursor.hotSpot().x(), cursor.hotSpot().y()}};
  }
  for (const auto& [shape, type] : kShapes) {
    if (shape == cursor.shape()) return {type};
  }
  return {};
}

}  // namespace content
