#include "ostrel/browser/ui/ostrel_menu_model.h"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <vector>

namespace ostrel {
namespace {

// Visits each model that `next` leads to from `start` once, one at a time.
class Walk {
 public:
  using Next = std::function<std::vector<const OstrelMenuModel*>(const OstrelMenuModel&)>;

  Walk(const OstrelMenuModel& start, Next next)
      : pending_{&start}, seen_{&start}, next_(std::move(next)) {}

  bool IsOver() const { return pending_.empty(); }

  const OstrelMenuModel* Step() {
    const OstrelMenuModel* const current = pending_.back();
    pending_.pop_back();
    for (const OstrelMenuModel* const model : next_(*current)) {
      if (model && seen_.insert(model).second) pending_.push_back(model);
    }
    return current;
  }

 private:
  std::vector<const OstrelMenuModel*> pending_;
  std::unordered_set<const OstrelMenuModel*> seen_;
  const Next next_;
};

}  // namespace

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

void OstrelMenuModel::Insert(size_t index, Item item) {
  if (OstrelMenuModel* const submenu = item.submenu.lock().get()) {
    std::erase_if(submenu->parents_, [](const auto& parent) { return parent.expired(); });
    submenu->parents_.push_back(GetWeakPtr());
  }
  items_.insert(items_.begin() + index, std::move(item));
}

void OstrelMenuModel::Clear() {
  for (const Item& item : items_) {
    OstrelMenuModel* const submenu = item.submenu.lock().get();
    if (!submenu) continue;
    auto& parents = submenu->parents_;
    const auto found = std::ranges::find_if(
        parents, [this](const auto& parent) { return parent.lock().get() == this; });
    if (found != parents.end()) parents.erase(found);
  }
  items_.clear();
}

// Two walks take turns, down from this model and up from the other one, and the first to end
// decides. Then a menu that a script nests deeper and deeper, from the top or from the bottom,
// is quick to check, and no walk recurses.
bool OstrelMenuModel::Contains(const OstrelMenuModel& model) const {
  const auto submenus = [](const OstrelMenuModel& from) {
    std::vector<const OstrelMenuModel*> found;
    for (const Item& item : from.items_) found.push_back(item.submenu.lock().get());
    return found;
  };
  const auto parents = [](const OstrelMenuModel& from) {
    std::vector<const OstrelMenuModel*> found;
    for (const auto& parent : from.parents_) found.push_back(parent.lock().get());
    return found;
  };
  Walk down(*this, submenus);
  Walk up(model, parents);
  while (!down.IsOver() && !up.IsOver()) {
    if (down.Step() == &model || up.Step() == this) return true;
  }
  return false;
}

}  // namespace ostrel
