#pragma once

#include <functional>
#include <memory>

#include "platform/ui/accelerator.h"

namespace ui {

// Key combinations that reach this process whichever window has the focus. The keys stay held
// while the object lives, also when the keyboard's layout changes.
class GlobalHotKeys {
 public:
  // Runs in a task of its own, once for each press.
  using PressedCallback = std::function<void(const Accelerator& accelerator)>;

  // Null when the display takes no more connections.
  static std::unique_ptr<GlobalHotKeys> Create(PressedCallback pressed);
  virtual ~GlobalHotKeys() = default;

  // False when the keyboard has no such key or modifier, or another program holds the
  // combination; nothing of it is held then.
  virtual bool Grab(const Accelerator& accelerator) = 0;
  virtual void Ungrab(const Accelerator& accelerator) = 0;
};

}  // namespace ui
