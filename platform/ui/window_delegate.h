#pragma once

#include "platform/ui/app_command.h"
#include "platform/ui/geometry.h"

namespace ui {

// What a point of a window does under the mouse.
enum class HitTest {
  kClient,   // It belongs to the window's views.
  kCaption,  // It moves the window.
  // The others resize the window.
  kLeft,
  kRight,
  kTop,
  kBottom,
  kTopLeft,
  kTopRight,
  kBottomLeft,
  kBottomRight,
};

// Hears of a window's changes, whether the user or the program made them. It may call the window
// from any of these, but not delete it.
class WindowDelegate {
 public:
  // The window stays open; closing it is up to the delegate.
  virtual void OnCloseRequested() = 0;
  virtual void OnActivationChanged(bool active) = 0;
  virtual void OnShowStateChanged() = 0;
  virtual void OnMoved() = 0;
  virtual void OnResized() = 0;
  virtual void OnAppCommand(AppCommand command) = 0;

  // `point` is relative to the area inside the window manager's frame.
  virtual HitTest NonClientHitTest(gfx::Point point) const = 0;

 protected:
  ~WindowDelegate() = default;
};

}  // namespace ui
