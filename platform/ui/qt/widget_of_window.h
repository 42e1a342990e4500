#pragma once

#include <QWidget>

namespace ui {

class Window;

// The top-level widget, for a dialog or a menu that belongs to the window.
QWidget& WidgetOf(Window& window);

}  // namespace ui
