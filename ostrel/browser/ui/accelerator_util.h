#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "ostrel/browser/ui/ostrel_menu_model.h"
#include "platform/ui/accelerator.h"

namespace accelerator_util {

// By command id, which stays true when items are inserted afterwards.
struct AcceleratedItem {
  std::weak_ptr<ostrel::OstrelMenuModel> model;
  int command_id;
};

using AcceleratorMap = std::map<ui::Accelerator, AcceleratedItem>;

// Parses text such as "CommandOrControl+Shift+Z". The last token that is no modifier is the key.
std::optional<ui::Accelerator> StringToAccelerator(std::string_view shortcut);

// Adds the items of `model` and of its submenus. Of two with one accelerator, the later wins.
void BuildAcceleratorMap(AcceleratorMap& map, ostrel::OstrelMenuModel& model);

// Runs the command, even that of a disabled item. False when there is none.
bool RunAcceleratorCommand(const AcceleratorMap& map, const ui::Accelerator& accelerator);

}  // namespace accelerator_util
