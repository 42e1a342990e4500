#pragma once

namespace ui {

// Whether a compositing manager draws the desktop.
bool IsDesktopCompositing();

}  // namespace ui
