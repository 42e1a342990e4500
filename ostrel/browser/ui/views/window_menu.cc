#include "ostrel/browser/ui/views/window_menu.h"

namespace ostrel {

using EventType = ui::InputEvent::Type;

bool WindowMenu::RegisterAccelerators(OstrelMenuModel* model) {
  const int change = ++menu_changes_;
  accelerator_util::AcceleratorMap accelerators;
  if (model) accelerator_util::BuildAcceleratorMap(accelerators, *model);
  if (change != menu_changes_) return false;
  accelerators_ = std::move(accelerators);
  return true;
}

void WindowMenu::SetBarMenu(OstrelMenuModel* model) {
  if (!model) {
    const std::unique_ptr<MenuBar> old_bar = std::move(bar_);
    if (std::exchange(visible_, false)) place_bar_(nullptr);
    return;
  }
  const bool is_new = !bar_;
  if (is_new) bar_ = std::make_unique<MenuBar>(window_);
  bar_->SetMenu(*model);
  if (is_new && !auto_hide_) SetMenuBarVisibility(true);
}

void WindowMenu::SetMenuBarVisibility(bool visible) {
  if (!bar_ || visible == visible_) return;
  if (auto_hide_) bar_->SetAcceleratorVisibility(visible);
  visible_ = visible;
  place_bar_(visible ? &bar_->view() : nullptr);
}

void WindowMenu::HandleKeyboardEvent(const ui::KeyEvent& event) {
  if (event.type == EventType::kRawKeyDown) {
    accelerator_util::RunAcceleratorCommand(accelerators_, ui::Accelerator::From(event));
  }
  if (bar_) HandleMenuBarKey(event);
}

void WindowMenu::OnWindowDeactivated() {
  alt_pressed_ = false;
  if (auto_hide_) SetMenuBarVisibility(false);
}

void WindowMenu::HandleMenuBarKey(const ui::KeyEvent& event) {
  const bool is_down = event.type == EventType::kRawKeyDown;
  const bool is_alt = event.key_code == ui::VKEY_MENU;
  const bool alt_was_alone = std::exchange(alt_pressed_, is_alt && is_down);
  if (is_alt) {
    if (visible_) bar_->SetAcceleratorVisibility(is_down);
    if (auto_hide_ && !is_down && alt_was_alone) SetMenuBarVisibility(!visible_);
    return;
  }

  constexpr int kIgnored = ui::InputEvent::kCapsLockOn | ui::InputEvent::kNumLockOn |
                           ui::InputEvent::kIsLeft | ui::InputEvent::kIsRight;
  if (is_down && (event.modifiers & ~kIgnored) == ui::InputEvent::kAltKey) {
    ActivateMnemonic(event.key_code);
  }
}

void WindowMenu::ActivateMnemonic(ui::KeyboardCode key) {
  if (bar_->HasAccelerator(key)) SetMenuBarVisibility(true);
  if (bar_) bar_->ActivateAccelerator(key);
}

}  // namespace ostrel
