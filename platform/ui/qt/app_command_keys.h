#pragma once

#include <QEvent>
#include <optional>

#include "platform/ui/app_command.h"

namespace ui {

// The command of a pressed key or mouse button, if it has one.
std::optional<AppCommand> AppCommandOf(const QEvent& event);

}  // namespace ui
