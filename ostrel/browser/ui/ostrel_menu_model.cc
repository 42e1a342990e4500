#include "ostrel/browser/ui/ostrel_menu_model.h"

#include <algorithm>

namespace ostrel {

bool OstrelMenuModel::IsChecked(const Item& item) const {
  const bool is_checkable = item.type == Type::kCheck || item.type == Type::kRadio;
  return is_checkable && delegate_.IsCommandIdChecked(item.command_id);
}

bool OstrelMenuModel::IsEnabled(const Item& item) const {
  return item.type == Type::kSeparator || delegate_.IsCommandIdEnabled(item.command_id);
}

bool OstrelMenuModel::IsVisible(const Item& item) const {
  return item.type == Type::kSeparator || delegate_.IsCommandIdVisible(item.command_id);
}

bool OstrelMenuModel::Contains(const OstrelMenuModel& model) const {
  return this == &model || std::ranges::any_of(items_, [&](const Item& item) {
           return !item.submenu.expired() && item.submenu.lock()->Contains(model);
         });
}

}  // namespace ostrel
