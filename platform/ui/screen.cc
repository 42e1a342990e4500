#include "platform/ui/screen.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// The length that two spans share; negative, the gap between them.
double Overlap(double a, double a_length, double b, double b_length) {
  return std::min(a + a_length, b + b_length) - std::max(a, b);
}

// The area that two rectangles share; negative, the distance between them.
double Closeness(const gfx::Rect& a, const gfx::Rect& b) {
  const double x = Overlap(a.x, a.width, b.x, b.width);
  const double y = Overlap(a.y, a.height, b.y, b.height);
  return x > 0 && y > 0 ? x * y : -std::hypot(std::min(x, 0.0), std::min(y, 0.0));
}

}  // namespace

Display Screen::GetPrimaryDisplay() const { return GetAllDisplays().front(); }

Display Screen::GetDisplayNearestPoint(gfx::Point point) const {
  return GetDisplayMatching({point.x, point.y, 1, 1});
}

Display Screen::GetDisplayMatching(const gfx::Rect& rect) const {
  return std::ranges::max(GetAllDisplays(), {},
                          [&](const Display& display) { return Closeness(display.bounds, rect); });
}

}  // namespace ui
