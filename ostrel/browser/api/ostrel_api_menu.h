#pragma once

#include <map>
#include <memory>
#include <string>

#include "ostrel/browser/api/trackable_object.h"
#include "ostrel/browser/ui/ostrel_menu_model.h"

namespace ostrel::api {

class Window;

// A menu that a script builds, and answers for through the functions of its "delegate".
//
// Those functions and the submenus hang on the wrapper, where the collector can see through the
// cycles that they make.
class Menu : public TrackableObject<Menu>, private OstrelMenuModel::Delegate {
 public:
  static constexpr char kClassName[] = "Menu";
  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static std::unique_ptr<Menu> New() { return std::make_unique<Menu>(); }

  OstrelMenuModel& model() { return model_; }

 private:
  using Item = OstrelMenuModel::Item;

  void AfterInit() override;
  void WillDestroy() override;

  void InsertItem(int index, int command_id, std::string label);
  void InsertCheckItem(int index, int command_id, std::string label);
  void InsertRadioItem(int index, int command_id, std::string label, int group_id);
  void InsertSeparator(int index);
  void InsertSubMenu(int index, int command_id, std::string label, vexbind::Arguments& args);
  void SetIcon(int index, gfx::Image icon) { ItemAt(index).icon = std::move(icon); }
  void SetSublabel(int index, std::string sublabel) {
    ItemAt(index).sublabel = std::move(sublabel);
  }
  void SetRole(int index, std::string role) { model_.SetRole(GetCommandIdAt(index), role); }
  void Clear();

  int GetIndexOfCommandId(int command_id) const;
  int GetItemCount() const { return model_.items().size(); }
  int GetCommandIdAt(int index) { return ItemAt(index).command_id; }
  std::string GetLabelAt(int index) { return ItemAt(index).label; }
  std::string GetSublabelAt(int index) { return ItemAt(index).sublabel; }
  bool IsItemCheckedAt(int index) { return model_.IsChecked(ItemAt(index)); }
  bool IsEnabledAt(int index) { return model_.IsEnabled(ItemAt(index)); }
  bool IsVisibleAt(int index) { return model_.IsVisible(ItemAt(index)); }

  void PopupAt(Window& window, int x, int y, int positioning_item);
  // A menu serves one popup, so this also destroys it.
  void ClosePopupAt(int window_id) { Destroy(); }

  // OstrelMenuModel::Delegate:
  bool IsCommandIdChecked(int command_id) override;
  bool IsCommandIdEnabled(int command_id) override;
  bool IsCommandIdVisible(int command_id) override;
  std::optional<ui::Accelerator> GetAcceleratorForCommandId(int command_id) override;
  void ExecuteCommand(int command_id, int event_flags) override;
  void MenuWillShow() override;

  template <typename Result, typename... Args>
  std::optional<Result> CallDelegate(std::string_view name, const Args&... args);

  Item& ItemAt(int index);
  void Insert(int index, Item item);
  // Has this menu and all below it destroyed by later tasks.
  void MenuDestroyed();

  OstrelMenuModel model_{*this};
  std::map<int, std::unique_ptr<ui::MenuRunner>> popups_;  // By window id.
  v8::Global<v8::Object> self_while_popped_up_;
  bool destroy_announced_ = false;
};

}  // namespace ostrel::api
