#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/image.h"

namespace ui {

// One picture of a screen or a window: 32-bit pixels in the machine's order, blue first on a
// little-endian one, alpha undefined.
struct DesktopFrame {
  gfx::Size size;
  int stride = 0;  // Bytes from one row to the next.
  std::vector<uint8_t> pixels;

  // An opaque copy, filtered down to `target` (which the caller keeps to the frame's shape).
  gfx::Image ToImage(gfx::Size target) const;
};

}  // namespace ui
