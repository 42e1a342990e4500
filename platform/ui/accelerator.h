#pragma once

#include <compare>
#include <string>

#include "platform/ui/input_event.h"

namespace ui {

// The modifier keys held during a click or a key press.
enum EventFlags {
  EF_NONE = 0,
  EF_SHIFT_DOWN = 1 << 1,
  EF_CONTROL_DOWN = 1 << 2,
  EF_ALT_DOWN = 1 << 3,
  EF_COMMAND_DOWN = 1 << 4,
  EF_ALTGR_DOWN = 1 << 5,
};

// A keyboard shortcut.
struct Accelerator {
  static Accelerator From(const KeyEvent& event);

  // As menus show it, such as "Ctrl+Shift+Z".
  std::string GetShortcutText() const;

  auto operator<=>(const Accelerator&) const = default;

  KeyboardCode key_code = VKEY_UNKNOWN;
  int modifiers = EF_NONE;
};

}  // namespace ui
