#include "platform/ui/qt/open_dialog.h"

#include <QMenu>
#include <QWindow>

#include "platform/ui/qt/widget_of_window.h"

namespace ui {
namespace {

// A file dialog asks its own questions in nested loops, through children that live on the stack.
void DeleteWhenUnwound(QDialog* dialog) {
  for (QWidget* const child : dialog->findChildren<QWidget*>()) {
    const bool has_loop = qobject_cast<QDialog*>(child) || qobject_cast<QMenu*>(child);
    if (!has_loop || !child->isVisible()) continue;
    QObject::connect(child, &QObject::destroyed, dialog, &QObject::deleteLater);
    child->hide();
    return;
  }
  dialog->deleteLater();
}

// The dialog is no child of the window, which would delete it at a time of its own.
void AttachToWindow(QDialog& dialog, Window& window) {
  QObject::connect(&LifeOf(window), &QObject::destroyed, &dialog, &QDialog::reject,
                   Qt::QueuedConnection);
  dialog.winId();
  dialog.windowHandle()->setTransientParent(WidgetOf(window).windowHandle());
  dialog.setWindowModality(Qt::WindowModal);
}

}  // namespace

void OpenDialog(std::unique_ptr<QDialog> owned_dialog, Window* parent,
                std::function<void(int result)> finished) {
  QDialog* const dialog = owned_dialog.release();
  if (parent) AttachToWindow(*dialog, *parent);
  QObject::connect(
      dialog, &QDialog::finished, dialog,
      [dialog, finished = std::move(finished)](int result) {
        finished(result);
        DeleteWhenUnwound(dialog);
      },
      Qt::SingleShotConnection);
  dialog->show();
}

}  // namespace ui
