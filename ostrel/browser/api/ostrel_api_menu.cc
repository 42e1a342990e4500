#include "ostrel/browser/api/ostrel_api_menu.h"

#include <algorithm>
#include <ranges>
#include <vector>

#include "ostrel/browser/api/ostrel_api_window.h"
#include "ostrel/browser/ui/views/menu_model_adapter.h"
#include "ostrel/browser/unresponsive_suppression.h"
#include "ostrel/common/native_module.h"
#include "ostrel/common/vexbind_converters/accelerator_converter.h"
#include "ostrel/common/vexbind_converters/image_converter.h"
#include "platform/base/task_runner.h"
#include "platform/content/web_contents.h"
#include "platform/ui/screen.h"

namespace ostrel::api {
namespace {

using Type = OstrelMenuModel::Type;

constexpr char kSubmenusKey[] = "submenus";
constexpr int kAtCursor = -1;

gfx::Point GetPopupPosition(content::WebContents& page, int x, int y) {
  if (x == kAtCursor || y == kAtCursor) return ui::Screen::Get().GetCursorScreenPoint();
  const gfx::Point origin = page.GetView().GetBoundsInScreen().origin();
  return {origin.x + std::clamp(x, INT16_MIN, INT16_MAX),
          origin.y + std::clamp(y, INT16_MIN, INT16_MAX)};
}

void Initialize(vexbind::Dictionary& exports) {
  exports.Set("Menu", Menu::GetConstructor(exports.isolate()));
}

const NativeModule kModule("ostrel_browser_menu", &Initialize);

}  // namespace

void Menu::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.MakeDestroyable()
      .SetMethod("insertItem", &Menu::InsertItem)
      .SetMethod("insertCheckItem", &Menu::InsertCheckItem)
      .SetMethod("insertRadioItem", &Menu::InsertRadioItem)
      .SetMethod("insertSeparator", &Menu::InsertSeparator)
      .SetMethod("insertSubMenu", &Menu::InsertSubMenu)
      .SetMethod("setIcon", &Menu::SetIcon)
      .SetMethod("setSublabel", &Menu::SetSublabel)
      .SetMethod("setRole", &Menu::SetRole)
      .SetMethod("clear", &Menu::Clear)
      .SetMethod("getIndexOfCommandId", &Menu::GetIndexOfCommandId)
      .SetMethod("getItemCount", &Menu::GetItemCount)
      .SetMethod("getCommandIdAt", &Menu::GetCommandIdAt)
      .SetMethod("getLabelAt", &Menu::GetLabelAt)
      .SetMethod("getSublabelAt", &Menu::GetSublabelAt)
      .SetMethod("isItemCheckedAt", &Menu::IsItemCheckedAt)
      .SetMethod("isEnabledAt", &Menu::IsEnabledAt)
      .SetMethod("isVisibleAt", &Menu::IsVisibleAt)
      .SetMethod("popupAt", &Menu::PopupAt)
      .SetMethod("closePopupAt", &Menu::ClosePopupAt);
}

void Menu::AfterInit() {
  vexbind::Dictionary wrapper(isolate(), GetWrapper());
  const auto delegate = wrapper.Get<vexbind::Dictionary>("delegate");
  if (!delegate) return;
  for (const char* name : {"isCommandIdChecked", "isCommandIdEnabled", "isCommandIdVisible",
                           "getAcceleratorForCommandId", "executeCommand", "menuWillShow"}) {
    wrapper.SetHidden(name, delegate->Get<v8::Local<v8::Function>>(name));
  }
}

void Menu::WillDestroy() {
  // A collected menu just lets go of its submenus, which another menu may be using by now.
  if (!GetWrapper().IsEmpty()) MenuDestroyed();
  model_.Retire();
  popups_.clear();
  self_while_popped_up_.Reset();
}

void Menu::MenuDestroyed() {
  // A loop rather than recursion, for menus nest as deep as a script likes.
  std::vector<Menu*> pending{this};
  std::vector<Menu*> announced;
  while (!pending.empty()) {
    Menu* const menu = pending.back();
    pending.pop_back();
    if (std::exchange(menu->destroy_announced_, true)) continue;
    announced.push_back(menu);
    for (const Item& item : menu->model_.items()) {
      OstrelMenuModel* const submenu = item.submenu.lock().get();
      if (submenu) pending.push_back(&static_cast<Menu&>(submenu->delegate()));
    }
  }
  // Submenus first.
  for (Menu* const menu : std::views::reverse(announced)) {
    base::UiThread().PostTask([menu, model = menu->model_.GetWeakPtr()] {
      if (!model.expired()) menu->Destroy();
    });
  }
}

Menu::Item& Menu::ItemAt(int index) {
  if (index < 0 || index >= GetItemCount()) throw vexbind::Error("Invalid menu item index");
  return model_.items()[index];
}

void Menu::Insert(int index, Item item) {
  if (index < 0 || index > GetItemCount()) throw vexbind::Error("Invalid menu item index");
  model_.Insert(index, std::move(item));
}

void Menu::InsertItem(int index, int command_id, std::string label) {
  Insert(index, {Type::kCommand, command_id, std::move(label)});
}

void Menu::InsertCheckItem(int index, int command_id, std::string label) {
  Insert(index, {Type::kCheck, command_id, std::move(label)});
}

// The delegate says which items are checked, so the group is its concern alone.
void Menu::InsertRadioItem(int index, int command_id, std::string label, int group_id) {
  Insert(index, {Type::kRadio, command_id, std::move(label)});
}

void Menu::InsertSeparator(int index) { Insert(index, {}); }

void Menu::InsertSubMenu(int index, int command_id, std::string label, vexbind::Arguments& args) {
  Menu* const submenu = vexbind::ConvertFromV8<Menu*>(isolate(), args.PeekNext()).value_or(nullptr);
  if (!submenu || submenu->model_.Contains(model_)) args.ThrowError();
  Insert(index, {.type = Type::kSubmenu,
                 .command_id = command_id,
                 .label = std::move(label),
                 .submenu = submenu->model_.GetWeakPtr()});

  vexbind::Dictionary wrapper(isolate(), GetWrapper());
  wrapper.SetHidden(kSubmenusKey, std::vector{vexbind::ConvertToV8(isolate(), submenu),
                                              wrapper.GetHidden(kSubmenusKey)});
}

void Menu::Clear() {
  model_.Clear();
  vexbind::Dictionary(isolate(), GetWrapper()).SetHidden(kSubmenusKey, nullptr);
}

int Menu::GetIndexOfCommandId(int command_id) const {
  const auto found = std::ranges::find(model_.items(), command_id, &Item::command_id);
  return found == model_.items().end() ? -1 : found - model_.items().begin();
}

void Menu::PopupAt(Window& window, int x, int y, int positioning_item) {
  const UnresponsiveSuppression suppression;
  if (!window.window().web_contents()) return;
  std::vector<ui::MenuItem> items = BuildMenuItems(model_.GetWeakPtr());
  content::WebContents* const page =
      window.IsDestroyed() ? nullptr : window.window().web_contents();
  if (!page || IsDestroyed()) return;

  self_while_popped_up_.Reset(isolate(), GetWrapper());
  popups_.erase(window.ID());
  popups_[window.ID()] =
      ui::MenuRunner::Run({.items = std::move(items),
                           .position = GetPopupPosition(*page, x, y),
                           .owner = &window.window().widget(),
                           .closed = std::bind_front(&Menu::ClosePopupAt, this, window.ID())});
}

template <typename Result, typename... Args>
std::optional<Result> Menu::CallDelegate(std::string_view name, const Args&... args) {
  const v8::HandleScope handles(isolate());
  if (IsDestroyed() || GetWrapper().IsEmpty()) return std::nullopt;
  const auto function = vexbind::ConvertFromV8<v8::Local<v8::Function>>(
      isolate(), vexbind::Dictionary(isolate(), GetWrapper()).GetHidden(name));
  if (!function) return std::nullopt;
  return vexbind::ConvertFromV8<Result>(
      isolate(), vexbind::CallFunction(isolate(), *function, *function, args...));
}

bool Menu::IsCommandIdChecked(int command_id) {
  return CallDelegate<bool>("isCommandIdChecked", command_id) == true;
}

bool Menu::IsCommandIdEnabled(int command_id) {
  return CallDelegate<bool>("isCommandIdEnabled", command_id) == true;
}

bool Menu::IsCommandIdVisible(int command_id) {
  return CallDelegate<bool>("isCommandIdVisible", command_id) == true;
}

std::optional<ui::Accelerator> Menu::GetAcceleratorForCommandId(int command_id) {
  return CallDelegate<ui::Accelerator>("getAcceleratorForCommandId", command_id,
                                       /*use_default_accelerator=*/true);
}

void Menu::ExecuteCommand(int command_id, int event_flags) {
  const v8::HandleScope handles(isolate());
  CallDelegate<bool>("executeCommand", CreateEventFromFlags(isolate(), event_flags), command_id);
}

void Menu::MenuWillShow() { CallDelegate<bool>("menuWillShow"); }

}  // namespace ostrel::api
