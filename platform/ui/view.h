#pragma once

#include "platform/ui/geometry.h"

namespace ui {

// A rectangle of content that a window can hold, such as a page. The window does not own it, and
// either may go first.
class View {
 public:
  virtual ~View() = default;

  virtual gfx::Rect GetBoundsInScreen() const = 0;
  virtual void Focus() = 0;
};

}  // namespace ui
