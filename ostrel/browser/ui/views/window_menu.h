#pragma once

#include <functional>
#include <memory>

#include "ostrel/browser/ui/accelerator_util.h"
#include "ostrel/browser/ui/views/menu_bar.h"
#include "platform/ui/input_event.h"

namespace ostrel {

// What a menu adds to a window: its accelerators, and a menu bar that Alt can call up.
class WindowMenu {
 public:
  // Puts the bar into the window, or with null takes it out. May run scripts.
  using PlaceBar = std::function<void(ui::View* bar)>;

  WindowMenu(ui::Window& window, PlaceBar place_bar)
      : window_(window), place_bar_(std::move(place_bar)) {}

  // Null removes the accelerators. The menu's delegate, asked for them, may set another menu;
  // then that one stays, and this answers false.
  [[nodiscard]] bool RegisterAccelerators(OstrelMenuModel* model);

  // A new bar is visible unless it hides automatically. Null removes the bar.
  void SetBarMenu(OstrelMenuModel* model);
  bool has_bar() const { return bar_ != nullptr; }

  void SetMenuBarVisibility(bool visible);
  bool IsMenuBarVisible() const { return visible_; }
  void SetAutoHideMenuBar(bool auto_hide) { auto_hide_ = auto_hide; }
  bool IsMenuBarAutoHide() const { return auto_hide_; }

  // For keys that the page did not use.
  void HandleKeyboardEvent(const ui::KeyEvent& event);
  void OnWindowDeactivated();

 private:
  void HandleMenuBarKey(const ui::KeyEvent& event);
  void ActivateMnemonic(ui::KeyboardCode key);

  ui::Window& window_;
  const PlaceBar place_bar_;
  accelerator_util::AcceleratorMap accelerators_;
  std::unique_ptr<MenuBar> bar_;
  bool visible_ = false;
  bool auto_hide_ = false;
  bool alt_pressed_ = false;  // And nothing else has happened since.
  int menu_changes_ = 0;
};

}  // namespace ostrel
