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
    text += " – " + QString::fromStdString(item.sublabel).replace("&", "&&");
  }
  if (item.accelerator) text += "\t" + QString::fromStdString(item.accelerator->GetShortcutText());
  return text;
}

}  // namespace

std::shared_ptr<ItemMenu> ItemMenu::Create() {
  const std::shared_ptr<ItemMenu> menu(new ItemMenu(nullptr), [](ItemMenu* menu) {
    menu->hide();
    menu->deleteLater();
  });
  menu->top_ = menu;
  return menu;
}

ItemMenu::ItemMenu(ItemMenu* parent) : QMenu(parent) {
  if (parent) top_ = parent->top_;
}

void ItemMenu::SetItems(const std::vector<MenuItem>& items) {
  qDeleteAll(findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
  clear();
  for (const MenuItem& item : items) AddItem(item);
}

void ItemMenu::SetSource(MenuSource source) {
  connect(this, &QMenu::aboutToShow, [this, source = std::move(source)] {
    const std::shared_ptr<ItemMenu> top = top_.lock();
    SetItems(top ? source() : std::vector<MenuItem>());
  });
}

void ItemMenu::AddItem(const MenuItem& item) {
  QAction* const action = addAction(gfx::ToQIcon(item.icon), TextOf(item));
  action->setEnabled(item.enabled);
  switch (item.type) {
    case MenuItem::Type::kSeparator:
      return action->setSeparator(true);
    case MenuItem::Type::kSubmenu: {
      auto* const submenu = new ItemMenu(this);
      submenu->SetSource(item.submenu);
      return action->setMenu(submenu);
    }
    case MenuItem::Type::kRadio:
      // Its own group gives it the round mark; which items are checked is the source's business.
      action->setActionGroup(new QActionGroup(action));
      [[fallthrough]];
    case MenuItem::Type::kCheck:
      action->setCheckable(true);
      action->setChecked(item.checked);
      break;
    case MenuItem::Type::kCommand:
      break;
  }
  connect(action, &QAction::triggered, [activate = item.activate] {
    base::UiThread().PostTask(
        std::bind_front(activate, ToEventFlags(QGuiApplication::keyboardModifiers())));
  });
}

}  // namespace ui
