#pragma once

#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/keyboard_codes.h"

// Input on its way to a page, or back from one that had no use for it.
namespace ui {

struct InputEvent {
  enum class Type {
    kUndefined = -1,
    kMouseDown,
    kMouseUp,
    kMouseMove,
    kMouseEnter,
    kMouseLeave,
    kContextMenu,
    kMouseWheel,
    kRawKeyDown,
    kKeyUp = 9,
    kChar,
    kTouchStart = 28,
    kTouchMove,
    kTouchEnd,
    kTouchCancel,
  };

  enum Modifier {
    kShiftKey = 1 << 0,
    kControlKey = 1 << 1,
    kAltKey = 1 << 2,
    kMetaKey = 1 << 3,
    kIsKeyPad = 1 << 4,
    kIsAutoRepeat = 1 << 5,
    kLeftButtonDown = 1 << 6,
    kMiddleButtonDown = 1 << 7,
    kRightButtonDown = 1 << 8,
    kCapsLockOn = 1 << 9,
    kNumLockOn = 1 << 10,
    kIsLeft = 1 << 11,
    kIsRight = 1 << 12,
  };

  Type type = Type::kUndefined;
  int modifiers = 0;
  double time_stamp = 0;  // Seconds since the Unix epoch.
};

struct KeyEvent : InputEvent {
  KeyboardCode key_code = VKEY_UNKNOWN;
  std::string text;
  std::string unmodified_text;
  bool is_system_key = false;
  bool skip_in_browser = false;
};

struct MouseEvent : InputEvent {
  enum class Button { kLeft, kMiddle, kRight };

  gfx::Point position;
  gfx::Point screen_position;
  gfx::Point movement;
  Button button = Button::kLeft;
  int click_count = 0;
};

struct WheelEvent : MouseEvent {
  float delta_x = 0;
  float delta_y = 0;
  float wheel_ticks_x = 0;
  float wheel_ticks_y = 0;
  float acceleration_ratio_x = 1;
  float acceleration_ratio_y = 1;
  bool has_precise_scrolling_deltas = false;
};

// The present, as a time stamp.
double EventTimeForNow();

}  // namespace ui
