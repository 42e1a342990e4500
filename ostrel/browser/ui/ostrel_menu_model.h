#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/ui/menu.h"

namespace ostrel {

// The items of one menu. All that can change about them is asked of a delegate, by command id.
//
// The delegate runs scripts, which may change the items, so ask about a copy of an item. A model
// that is retired meanwhile stays in memory until those scripts have returned.
class OstrelMenuModel {
 public:
  using Type = ui::MenuItem::Type;

  static constexpr int kSeparatorId = -1;

  class Delegate {
   public:
    virtual bool IsCommandIdChecked(int command_id) = 0;
    virtual bool IsCommandIdEnabled(int command_id) = 0;
    virtual bool IsCommandIdVisible(int command_id) = 0;
    virtual std::optional<ui::Accelerator> GetAcceleratorForCommandId(int command_id) = 0;
    virtual void ExecuteCommand(int command_id, int event_flags) = 0;
    virtual void MenuWillShow() = 0;

   protected:
    ~Delegate() = default;
  };

  struct Item {
    Type type = Type::kSeparator;
    int command_id = kSeparatorId;
    std::string label;
    std::string sublabel;
    gfx::Image icon;
    std::weak_ptr<OstrelMenuModel> submenu;
  };

  explicit OstrelMenuModel(Delegate& delegate) : delegate_(delegate) {}

  Delegate& delegate() const { return delegate_; }
  // Insert and Clear change which items there are.
  std::vector<Item>& items() { return items_; }
  const std::vector<Item>& items() const { return items_; }

  void Insert(size_t index, Item item);
  void Clear();

  void SetRole(int command_id, std::string role) { roles_[command_id] = std::move(role); }

  bool IsChecked(const Item& item) const;
  bool IsEnabled(const Item& item) const;
  bool IsVisible(const Item& item) const;

  // Whether `model` is this one or lies below it.
  bool Contains(const OstrelMenuModel& model) const;

  std::weak_ptr<OstrelMenuModel> GetWeakPtr() { return lifetime_.Weak(this); }
  // Expires the weak pointers, so that nothing shows the menu or runs its commands any more.
  void Retire() { lifetime_.Invalidate(); }

 private:
  Delegate& delegate_;
  std::vector<Item> items_;
  // The menus that have this one as a submenu, once for each such item.
  std::vector<std::weak_ptr<OstrelMenuModel>> parents_;
  std::map<int, std::string> roles_;
  base::Lifetime lifetime_;
};

}  // namespace ostrel
