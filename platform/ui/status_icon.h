#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/image.h"
#include "platform/ui/menu.h"

namespace ui {

// An icon in the system tray. It waits for a tray to appear, and comes back when the tray does.
class StatusIcon {
 public:
  enum class Click { kLeft, kLeftDouble, kRight };
  // Runs in a task of its own.
  using ClickCallback = std::function<void(Click click, int event_flags)>;
  // Gives the items each time the menu is about to show. It may replace the menu.
  using MenuSource = std::function<std::vector<MenuItem>()>;

  static bool IsTrayAvailable();
  static std::unique_ptr<StatusIcon> Create(ClickCallback clicked);
  virtual ~StatusIcon() = default;

  // The icon shows from the first call on.
  virtual void SetImage(const gfx::Image& image) = 0;
  virtual void SetToolTip(const std::string& tool_tip) = 0;
  // The menu for a right click, which some desktops draw themselves. Null removes it.
  virtual void SetContextMenu(MenuSource menu) = 0;
  // Empty when the tray does not tell.
  virtual gfx::Rect GetBounds() const = 0;
};

}  // namespace ui
