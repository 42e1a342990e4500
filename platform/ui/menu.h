#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/accelerator.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"

namespace ui {

class Window;

struct MenuItem {
  enum class Type { kCommand, kCheck, kRadio, kSeparator, kSubmenu };

  Type type = Type::kCommand;
  std::string label;  // "&" marks the mnemonic.
  std::string sublabel;
  gfx::Image icon;
  std::optional<Accelerator> accelerator;  // Only shown.
  bool enabled = true;
  bool checked = false;
  std::vector<MenuItem> submenu;
  // Runs in a task of its own, after the menu has closed.
  std::function<void(int event_flags)> activate;
};

// A menu on the screen. Destroying it closes the menu, and its callbacks run no more.
class MenuRunner {
 public:
  struct Params {
    std::vector<MenuItem> items;
    gfx::Point position;      // Of the top left corner, where the screen has room.
    Window* owner = nullptr;  // The menu closes with it.
    // From a task that follows the chosen item's, if any.
    std::function<void()> closed;
    // The pointer moved outside the menu, which takes all input meanwhile. From a task.
    std::function<void(gfx::Point screen_point)> pointer_moved;
  };

  // Returns at once.
  static std::unique_ptr<MenuRunner> Run(Params params);
  virtual ~MenuRunner() = default;
};

}  // namespace ui
