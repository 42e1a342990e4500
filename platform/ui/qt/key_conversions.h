#pragma once

#include <QKeyEvent>

#include "platform/ui/input_event.h"

namespace ui {

KeyEvent ToKeyEvent(const QKeyEvent& event);

// A set of EventFlags.
int ToEventFlags(Qt::KeyboardModifiers modifiers);

}  // namespace ui
