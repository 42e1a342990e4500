#pragma once

#include "platform/ui/geometry.h"

namespace content {

// The box of an element whose `-webkit-app-region` is "drag" or "no-drag", in the page's view.
// Where two overlap, the later one in a list counts.
struct DraggableRegion {
  bool draggable = false;
  gfx::Rect bounds;
};

}  // namespace content
