#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view.h"

namespace ui {

// A row of buttons in the look of the desktop's menu bars. It takes no keys and no focus.
class ButtonBar {
 public:
  struct Button {
    std::string text;
    std::optional<size_t> underline;  // The offset of one character in `text`.
  };

  // `pressed` runs in a task of its own.
  static std::unique_ptr<ButtonBar> Create(std::function<void(size_t index)> pressed);
  virtual ~ButtonBar() = default;

  virtual View& view() = 0;

  virtual void SetButtons(std::vector<Button> buttons) = 0;
  virtual void SetUnderlinesVisible(bool visible) = 0;
  // Shows one button as held down.
  virtual void SetOpenButton(std::optional<size_t> index) = 0;

  virtual gfx::Rect GetButtonBoundsInScreen(size_t index) const = 0;
  virtual std::optional<size_t> GetButtonAt(gfx::Point screen_point) const = 0;
};

}  // namespace ui
