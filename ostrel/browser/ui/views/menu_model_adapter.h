#pragma once

#include <memory>
#include <vector>

#include "ostrel/browser/ui/ostrel_menu_model.h"
#include "platform/ui/menu.h"

namespace ostrel {

// Tells the delegates that the menu and its submenus will show, and collects the visible items. A
// model that is gone has none. Submenus are not left for later: the toolkit could not survive what
// a script might do while one is opening.
std::vector<ui::MenuItem> BuildMenuItems(std::weak_ptr<OstrelMenuModel> model);

}  // namespace ostrel
