#include "ostrel/browser/ui/views/frameless_view.h"

#include "ostrel/browser/native_window.h"

namespace ostrel {
namespace {

using enum ui::HitTest;

constexpr int kResizeBorder = 5;
// How far a corner reaches along the border.
constexpr int kResizeCorner = 16;

// 0 within `margin` of the start, 2 within it of the end, and 1 between.
int Zone(int position, int length, int margin) {
  if (position < margin) return 0;
  return position < length - margin ? 1 : 2;
}

}  // namespace

ui::HitTest FramelessView::NonClientHitTest(gfx::Point point) const {
  if (window_.IsFullscreen()) return kClient;
  if (window_.IsInDraggableRegion(point)) return kCaption;
  return ResizingBorderHitTest(point);
}

ui::HitTest FramelessView::ResizingBorderHitTest(gfx::Point point) const {
  const ui::Window& widget = window_.widget();
  if (!widget.GetStyle().resizable || widget.GetShowState() != ui::ShowState::kNormal) {
    return kClient;
  }
  const auto part_within = [&, size = widget.GetBounds().size()](int margin) {
    constexpr ui::HitTest kParts[3][3] = {{kTopLeft, kTop, kTopRight},
                                          {kLeft, kClient, kRight},
                                          {kBottomLeft, kBottom, kBottomRight}};
    return kParts[Zone(point.y, size.height, margin)][Zone(point.x, size.width, margin)];
  };
  return part_within(kResizeBorder) == kClient ? kClient : part_within(kResizeCorner);
}

}  // namespace ostrel
