#pragma once

#include "platform/ui/geometry.h"

namespace content {

struct DeviceEmulationParams {
  enum class ScreenPosition { kDesktop, kMobile };

  ScreenPosition screen_position = ScreenPosition::kDesktop;
  gfx::Size screen_size;
  gfx::Point view_position;
  float device_scale_factor = 0;  // 0 keeps the screen's.
  gfx::Size view_size;
  bool fit_to_view = false;
  float offset_x = 0;
  float offset_y = 0;
  float scale = 1;
};

struct FindOptions {
  bool forward = true;
  bool match_case = false;
  bool find_next = false;
  bool word_start = false;
  bool medial_capital_as_word_start = false;
};

enum class StopFindAction { kClearSelection, kKeepSelection, kActivateSelection };

}  // namespace content
