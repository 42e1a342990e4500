#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {

// The connection to the display. Everything else in this area needs it.
class Toolkit {
 public:
  // Null when there is no display to connect to.
  static std::unique_ptr<Toolkit> Create();

  virtual ~Toolkit() = default;
};

// The name, without ".desktop", of the desktop entry that stands for this application. Windows
// mapped from now on carry it as their class, notifications name it, and the dock hears of
// progress under it. Until it is set, it is the executable's file name.
void SetDesktopFileId(std::string id);
std::string GetDesktopFileId();

// Whether an assistive technology, such as a screen reader, is listening.
bool IsAccessibilityActive();
// Runs `on_change` whenever that changes, for as long as the result is held.
[[nodiscard]] std::shared_ptr<void> WatchAccessibility(std::function<void()> on_change);

}  // namespace ui
