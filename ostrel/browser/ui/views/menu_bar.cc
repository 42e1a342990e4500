#include "ostrel/browser/ui/views/menu_bar.h"

#include "ostrel/browser/ui/views/menu_model_adapter.h"
#include "platform/base/strings.h"
#include "platform/ui/window.h"

namespace ostrel {
namespace {

// No "&" is shown. The last one that is not doubled underlines the character after it.
ui::ButtonBar::Button ToButton(std::string_view label) {
  ui::ButtonBar::Button button;
  bool marked = false;
  for (const char character : label) {
    if (character == '&') {
      marked = !marked;
      continue;
    }
    if (std::exchange(marked, false)) button.underline = button.text.size();
    button.text += character;
  }
  return button;
}

}  // namespace

MenuBar::MenuBar(ui::Window& window)
    : window_(window),
      buttons_(ui::ButtonBar::Create(std::bind_front(&MenuBar::OnMenuButtonClicked, this))) {}

void MenuBar::SetMenu(OstrelMenuModel& model) {
  CloseMenu();
  buttons_lifetime_.Invalidate();
  model_ = model.GetWeakPtr();
  items_ = model.items();
  std::vector<ui::ButtonBar::Button> buttons;
  for (const OstrelMenuModel::Item& item : items_) buttons.push_back(ToButton(item.label));
  buttons_->SetButtons(std::move(buttons));
}

void MenuBar::ActivateAccelerator(ui::KeyboardCode key) {
  if (const std::optional<size_t> index = GetAcceleratorIndex(key)) OnMenuButtonClicked(*index);
}

std::optional<size_t> MenuBar::GetAcceleratorIndex(ui::KeyboardCode key) const {
  for (size_t index = 0; index < items_.size(); ++index) {
    const auto [text, underline] = ToButton(items_[index].label);
    if (underline && base::ToUpperAscii(text)[*underline] == key) return index;
  }
  return std::nullopt;
}

void MenuBar::OnMenuButtonClicked(size_t index) {
  SetAcceleratorVisibility(false);
  OstrelMenuModel* const model = model_.lock().get();
  if (!model) return;
  if (items_[index].type == OstrelMenuModel::Type::kSubmenu) return RunMenu(index);
  model->delegate().ExecuteCommand(items_[index].command_id, ui::EF_NONE);
}

void MenuBar::RunMenu(size_t index) {
  CloseMenu();
  const std::weak_ptr same_buttons = buttons_lifetime_.Weak(this);
  std::vector<ui::MenuItem> items = BuildMenuItems(items_[index].submenu);
  if (same_buttons.expired() || !window_.IsVisible()) return;

  const gfx::Rect button = buttons_->GetButtonBoundsInScreen(index);
  buttons_->SetOpenButton(open_index_ = index);
  runner_ =
      ui::MenuRunner::Run({.items = std::move(items),
                           .position = {button.x, button.y + button.height - 1},
                           .owner = &window_,
                           .closed = std::bind_front(&MenuBar::CloseMenu, this),
                           .pointer_moved = std::bind_front(&MenuBar::SwitchToSiblingMenu, this)});
}

void MenuBar::SwitchToSiblingMenu(gfx::Point screen_point) {
  const std::optional<size_t> index = buttons_->GetButtonAt(screen_point);
  if (!index || index == open_index_) return;
  if (items_[*index].type == OstrelMenuModel::Type::kSubmenu) RunMenu(*index);
}

void MenuBar::CloseMenu() {
  runner_.reset();
  buttons_->SetOpenButton(open_index_ = std::nullopt);
}

}  // namespace ostrel
