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

  // Lays this view over `host`, above all that the host shows and clipped to it, until it is laid
  // elsewhere or taken off with null. It goes with its host between windows; a view that is laid
  // nowhere is hidden. Either may go first.
  virtual void SetOverlayHost(View* host) = 0;
  // Within the host.
  virtual void SetOverlayBounds(const gfx::Rect& bounds) = 0;
};

}  // namespace ui
