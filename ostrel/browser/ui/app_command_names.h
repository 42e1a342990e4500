#pragma once

#include <string_view>

#include "platform/ui/app_command.h"

namespace ostrel {

// The name that scripts know the command by, or "unknown".
std::string_view AppCommandToString(ui::AppCommand command);

}  // namespace ostrel
