#pragma once

#include <xcb/xproto.h>

#include "platform/ui/keyboard_codes.h"

namespace ui {

// The symbol that the key types without modifiers on a US keyboard; XCB_NO_SYMBOL for none.
xcb_keysym_t ToKeysym(KeyboardCode code);

}  // namespace ui
