#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/taskbar.h"

namespace ostrel {

// What a window shows in the taskbar. Each setter answers whether the desktop took it.
class TaskbarHost {
 public:
  struct ThumbarButton {
    std::string tooltip;
    gfx::Image icon;
    std::vector<std::string> flags;
    std::function<void()> on_click;
  };

  explicit TaskbarHost(std::unique_ptr<ui::Taskbar> taskbar) : taskbar_(std::move(taskbar)) {}

  // At most seven. When it fails, the buttons stay as they were.
  bool SetThumbarButtons(std::vector<ThumbarButton> buttons);
  // For a window that has come back into the taskbar, which forgot its buttons.
  void RestoreThumbarButtons();
  // Whether `id` is one of the buttons.
  bool HandleThumbarButtonEvent(int id);

  // Progress above 1 is indeterminate, and below 0 there is none.
  bool SetProgressBar(double progress, ui::Taskbar::ProgressState state);
  bool SetOverlayIcon(const gfx::Image& icon, const std::string& description);
  // An empty rectangle removes the clip.
  bool SetThumbnailClip(const gfx::Rect& clip);
  bool SetThumbnailToolTip(const std::string& text);

 private:
  const std::unique_ptr<ui::Taskbar> taskbar_;
  std::vector<ThumbarButton> last_buttons_;
  bool buttons_added_ = false;
};

}  // namespace ostrel
