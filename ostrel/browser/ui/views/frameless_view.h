#pragma once

#include "platform/ui/window_delegate.h"

namespace ostrel {

class NativeWindow;

// The invisible frame of a window that has none: the page's draggable regions are its caption, and
// its outermost pixels resize it.
class FramelessView {
 public:
  explicit FramelessView(const NativeWindow& window) : window_(window) {}

  ui::HitTest NonClientHitTest(gfx::Point point) const;

 private:
  ui::HitTest ResizingBorderHitTest(gfx::Point point) const;

  const NativeWindow& window_;
};

}  // namespace ostrel
