#pragma once

#include <QMenu>
#include <memory>
#include <vector>

#include "platform/ui/menu.h"

namespace ui {

// Letting go of the menu closes it. It stays in memory until the toolkit is done with it.
std::shared_ptr<QMenu> CreateMenu();

void SetMenuItems(QMenu& menu, const std::vector<MenuItem>& items);

}  // namespace ui
