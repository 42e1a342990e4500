#pragma once

#include <memory>
#include <vector>

#include "ostrel/browser/ui/ostrel_menu_model.h"
#include "platform/ui/menu.h"

namespace ostrel {

// Tells the model's delegate that its menu will show, and gives the toolkit the visible items. A
// model that is gone has none.
std::vector<ui::MenuItem> BuildMenuItems(std::weak_ptr<OstrelMenuModel> model);

}  // namespace ostrel
