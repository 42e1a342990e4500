#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ostrel/browser/ui/ostrel_menu_model.h"
#include "platform/base/lifetime.h"
#include "platform/ui/button_bar.h"
#include "platform/ui/menu.h"

namespace ostrel {

// One button for each top-level item of a menu. A button opens its submenu or runs its command,
// and either may destroy the bar.
class MenuBar {
 public:
  static constexpr int kHeight = 20;

  explicit MenuBar(ui::Window& window);

  ui::View& view() { return buttons_->view(); }

  void SetMenu(OstrelMenuModel& model);
  void SetAcceleratorVisibility(bool visible) { buttons_->SetUnderlinesVisible(visible); }

  // About the first button that has `key` as its mnemonic.
  bool HasAccelerator(ui::KeyboardCode key) const { return GetAcceleratorIndex(key).has_value(); }
  void ActivateAccelerator(ui::KeyboardCode key);

 private:
  std::optional<size_t> GetAcceleratorIndex(ui::KeyboardCode key) const;
  void OnMenuButtonClicked(size_t index);
  void RunMenu(size_t index);
  void SwitchToSiblingMenu(gfx::Point screen_point);
  void CloseMenu();

  ui::Window& window_;
  const std::unique_ptr<ui::ButtonBar> buttons_;
  std::weak_ptr<OstrelMenuModel> model_;
  std::vector<OstrelMenuModel::Item> items_;  // As the buttons show them.
  std::optional<size_t> open_index_;
  std::unique_ptr<ui::MenuRunner> runner_;
  base::Lifetime buttons_lifetime_;
};

}  // namespace ostrel
