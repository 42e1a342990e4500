#pragma once

#include <QMenu>
#include <memory>
#include <vector>

#include "platform/ui/menu.h"

namespace ui {

// A QMenu made of MenuItems. Whoever holds the top menu may let go of it at any time, even from a
// MenuSource: it stays in memory until the toolkit is done with it.
class ItemMenu final : public QMenu {
 public:
  static std::shared_ptr<ItemMenu> Create();

  void SetItems(const std::vector<MenuItem>& items);
  // Takes new items from `source` before each showing. Call it at most once.
  void SetSource(MenuSource source);

 private:
  explicit ItemMenu(ItemMenu* parent);

  void AddItem(const MenuItem& item);

  std::weak_ptr<ItemMenu> top_;
};

}  // namespace ui
