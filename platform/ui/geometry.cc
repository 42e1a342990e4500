#include "platform/ui/geometry.h"

#include <algorithm>
#include <limits>

namespace gfx {
namespace {

int SaturatedAdd(int a, int b) {
  return std::clamp<int64_t>(int64_t{a} + b, std::numeric_limits<int>::min(),
                             std::numeric_limits<int>::max());
}

}  // namespace

Rect Inset(const Rect& rect, const Insets& insets) {
  return {SaturatedAdd(rect.x, insets.left), SaturatedAdd(rect.y, insets.top),
          std::max(0, SaturatedAdd(rect.width, -insets.left - insets.right)),
          std::max(0, SaturatedAdd(rect.height, -insets.top - insets.bottom))};
}

}  // namespace gfx
