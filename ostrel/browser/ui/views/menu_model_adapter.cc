#include "ostrel/browser/ui/views/menu_model_adapter.h"

#include <functional>

namespace ostrel {
namespace {

ui::MenuItem BuildMenuItem(OstrelMenuModel& model, const OstrelMenuModel::Item& item) {
  if (item.type == ui::MenuItem::Type::kSeparator) return {.type = item.type};
  const auto activate = [weak_model = model.GetWeakPtr(), id = item.command_id](int event_flags) {
    if (auto* const model = weak_model.lock().get())
      model->delegate().ExecuteCommand(id, event_flags);
  };
  return {.type = item.type,
          .label = item.label,
          .sublabel = item.sublabel,
          .icon = item.icon,
          .accelerator = model.delegate().GetAcceleratorForCommandId(item.command_id),
          .enabled = model.IsEnabled(item),
          .checked = model.IsChecked(item),
          .submenu = std::bind_front(BuildMenuItems, item.submenu),
          .activate = activate};
}

}  // namespace

std::vector<ui::MenuItem> BuildMenuItems(std::weak_ptr<OstrelMenuModel> weak_model) {
  OstrelMenuModel* const model = weak_model.lock().get();
  if (!model) return {};
  model->delegate().MenuWillShow();

  std::vector<ui::MenuItem> items;
  for (const OstrelMenuModel::Item& item : std::vector(model->items())) {
    if (model->IsVisible(item)) items.push_back(BuildMenuItem(*model, item));
  }
  if (weak_model.expired()) items.clear();
  return items;
}

}  // namespace ostrel
