/*
 * Fills Qt menus from lists of MenuItem. SetMenuItems empties the menu and adds an action for each
 * item, and AddItem calls it again for submenus, so nesting follows the items. Choosing an action
 * posts its callback to the UI thread with the modifier keys held at that moment.
 */
#include "platform/ui/qt/item_menu.h"

#include <QActionGroup>
#include <QGuiApplication>

#include "platform/base/task_runner.h"
#include "platform/ui/qt/image_conversions.h"
#include "platform/ui/qt/key_conversions.h"

namespace ui {
namespace {

// What follows a tab is drawn as the shortcut without being one: keys go to the page first.
QString TextOf(const MenuItem& item) {
  QString text = QString::fromStdString(item.label);
  if (!item.sublabel.empty()) {
    // A single "&" would mark the next letter as a mnemonic, so "R&D" is passed as "R&&D" to be
    // drawn as written.
    text += " – " + QString::fromStdString(item.sublabel).replace("&", "&&");
  }
  if (item.accelerator) text += "\t" + QString::fromStdString(item.accelerator->GetShortcutText());
  return text;
}

void AddItem(QMenu& menu, const MenuItem& item) {
  QAction* const action = menu.addAction(gfx::ToQIcon(item.icon), TextOf(item));
  action->setEnabled(item.enabled);
  switch (item.type) {
    case MenuItem::Type::kSeparator:
      return action->setSeparator(true);
    case MenuItem::Type::kSubmenu: {
      auto* const submenu = new QMenu(&menu);
      SetMenuItems(*submenu, item.submenu);
      return action->setMenu(submenu);
    }
    case MenuItem::Type::kRadio:
      // Its own group gives it the round mark; which items are checked is decided above.
      action->setActionGroup(new QActionGroup(action));
      [[fallthrough]];
    case MenuItem::Type::kCheck:
      action->setCheckable(true);
      action->setChecked(item.checked);
      break;
    case MenuItem::Type::kCommand:
      break;
  }
  // The callback is captured by copy, so the items may go away once the menu is filled.
  QObject::connect(action, &QAction::triggered, [activate = item.activate] {
    base::UiThread().PostTask(
        std::bind_front(activate, ToEventFlags(QGuiApplication::keyboardModifiers())));
  });
}

}  // namespace

std::shared_ptr<QMenu> CreateMenu() {
  return std::shared_ptr<QMenu>(new QMenu, [](QMenu* menu) {
    menu->hide();
    menu->deleteLater();
  });
}

void SetMenuItems(QMenu& menu, const std::vector<MenuItem>& items) {
  // Clearing removes the actions but not the submenus, which are children of the menu and would
  // pile up with each refill. Deeper submenus go with their parents.
  qDeleteAll(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
  menu.clear();
  for (const MenuItem& item : items) AddItem(menu, item);
}

}  // namespace ui
