#pragma once

#include <algorithm>

#include "platform/ui/geometry.h"

namespace ui {

// A dimension of 0 is unbounded.
struct SizeConstraints {
  gfx::Size minimum;
  gfx::Size maximum;

  bool HasMinimum() const { return minimum != gfx::Size(); }
  bool HasMaximum() const { return maximum != gfx::Size(); }

  // A maximum below the minimum counts as the minimum.
  gfx::Size EffectiveMaximum() const {
    return {maximum.width == 0 ? 0 : std::max(maximum.width, minimum.width),
            maximum.height == 0 ? 0 : std::max(maximum.height, minimum.height)};
  }
};

}  // namespace ui
