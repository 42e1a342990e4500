#pragma once

#include <string_view>

#include "platform/ui/keyboard_codes.h"

namespace ostrel {

// The key for one character ("a", "?") or for a name in any letter case ("PageUp", "F5").
ui::KeyStroke KeyboardCodeFromStr(std::string_view text);

}  // namespace ostrel
