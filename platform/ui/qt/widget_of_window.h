#pragma once

#include <QWidget>

namespace ui {

class Window;

// The top-level widget, for a dialog or a menu that belongs to the window.
QWidget& WidgetOf(Window& window);

// An object that is destroyed when the window closes. The widget may outlast that by far.
QObject& LifeOf(Window& window);

}  // namespace ui
