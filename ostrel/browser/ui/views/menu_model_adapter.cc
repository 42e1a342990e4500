#include "ostrel/browser/ui/views/menu_model_adapter.h"

namespace ostrel {
namespace {

using WeakModel = std::weak_ptr<OstrelMenuModel>;

// A delegate could add another submenu each time it is told that one will show.
constexpr int kMaxDepth = 32;

void Execute(const WeakModel& weak_model, int command_id, int event_flags) {
  OstrelMenuModel* const model = weak_model.lock().get();
  if (model) model->delegate().ExecuteCommand(command_id, event_flags);
}

std::vector<ui::MenuItem> BuildLevel(const WeakModel& weak_model, int depth) {
  OstrelMenuModel* const model = weak_model.lock().get();
  if (!model || depth > kMaxDepth) return {};
  model->delegate().MenuWillShow();

  std::vector<ui::MenuItem> items;
  for (const OstrelMenuModel::Item& item : std::vector(model->items())) {
    if (item.type == ui::MenuItem::Type::kSeparator) {
      items.push_back({.type = item.type});
    } else if (model->IsVisible(item)) {
      items.push_back({.type = item.type,
                       .label = item.label,
                       .sublabel = item.sublabel,
                       .icon = item.icon,
                       .accelerator = model->delegate().GetAcceleratorForCommandId(item.command_id),
                       .enabled = model->IsEnabled(item),
                       .checked = model->IsChecked(item),
                       .submenu = BuildLevel(item.submenu, depth + 1),
                       .activate = std::bind_front(Execute, weak_model, item.command_id)});
    }
  }
  if (weak_model.expired()) items.clear();
  return items;
}

}  // namespace

std::vector<ui::MenuItem> BuildMenuItems(WeakModel model) { return BuildLevel(model, 0); }

}  // namespace ostrel
