#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/image.h"

namespace ui {

class Window;

// A window's place in the taskbar or dock. Each call answers false when the desktop cannot do it.
class Taskbar {
 public:
  enum class ProgressState { kNone, kIndeterminate, kError, kPaused, kNormal };

  // A button under the window's thumbnail.
  struct Button {
    enum Flag {
      kDisabled = 1,
      kDismissOnClick = 2,
      kNoBackground = 4,
      kHidden = 8,
      kNonInteractive = 16,
    };

    int id = 0;
    int flags = 0;
    gfx::Image icon;
    std::string tooltip;
  };

  static std::unique_ptr<Taskbar> Create(Window& window);
  virtual ~Taskbar() = default;

  virtual bool SetProgress(ProgressState state, int percent) = 0;
  virtual bool SetOverlayIcon(const gfx::Image& icon, const std::string& description) = 0;

  // Buttons are added once; after that they can only be changed.
  virtual bool AddButtons(std::span<const Button> buttons,
                          std::function<void(int id)> on_click) = 0;
  virtual bool UpdateButtons(std::span<const Button> buttons) = 0;

  // Nothing shows the whole window.
  virtual bool SetThumbnailClip(std::optional<gfx::Rect> clip) = 0;
  virtual bool SetThumbnailToolTip(const std::string& text) = 0;
};

}  // namespace ui
