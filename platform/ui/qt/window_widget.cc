/*
 * Keeps an optional bar stacked above the contents in one top-level widget, and passes requests to
 * close on to a callback. Both children are held through QPointers, so either may be deleted
 * elsewhere first. A change of size or bar ends in Layout(), a change of icon or badge in
 * UpdateIcon().
 */
#include "platform/ui/qt/window_widget.h"

#include <QCloseEvent>
#include <QPainter>
#include <QQuickWidget>

namespace ui {
namespace {

// The badge covers the bottom right quarter: at size 32 it fills 16 to 31 both ways.
QIcon WithBadge(const QIcon& icon, const QIcon& badge) {
  QIcon result;
  for (const int size : {16, 32, 64}) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    {
      // The block ends the painter before the pixmap is copied into the icon.
      QPainter painter(&picture);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawPixmap(picture.rect(), icon.pixmap(size));
      painter.drawPixmap(QRect(size / 2, size / 2, size / 2, size / 2), badge.pixmap(size / 2));
    }
    result.addPixmap(picture);
  }
  return result;
}

}  // namespace

WindowWidget::WindowWidget(Qt::WindowFlags flags, QWidget& contents,
                           std::function<void()> on_close_request)
    : QWidget(nullptr, flags),
      on_close_request_(std::move(on_close_request)),
      contents_(&contents) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  {
    // A page draws through a QQuickWidget, which it makes later. On meeting its first one, Qt would
    // replace the X window with one of another kind.
    const QQuickWidget stand_in(this);
    create();
  }
  Adopt(contents);
}

WindowWidget::~WindowWidget() {
  // QWidget's destructor deletes its children, so those owned elsewhere must leave first.
  Release(bar_);
  Release(contents_);
}

void WindowWidget::SetBar(QWidget* bar, int height) {
  if (bar != bar_) {
    Release(bar_);
    bar_ = bar;
    if (bar) Adopt(*bar);
  }
  bar_height_ = bar ? height : 0;
  Layout();
}

void WindowWidget::SetIcon(const QIcon& icon) {
  icon_ = icon;
  UpdateIcon();
}

void WindowWidget::SetIconBadge(const QIcon& badge) {
  badge_ = badge;
  UpdateIcon();
}

void WindowWidget::closeEvent(QCloseEvent* event) {
  // Accepting the event would hide the widget.
  event->ignore();
  on_close_request_();
}

void WindowWidget::resizeEvent(QResizeEvent* event) { Layout(); }

void WindowWidget::Adopt(QWidget& child) {
  child.setParent(this);
  // setParent() hides a widget, even one that was showing.
  child.show();
}

void WindowWidget::Release(QWidget* child) {
  // A child that has since moved to another parent stays there.
  if (child && child->parent() == this) child->setParent(nullptr);
}

void WindowWidget::Layout() {
  if (bar_) bar_->setGeometry(0, 0, width(), bar_height_);
  if (contents_) contents_->setGeometry(rect().adjusted(0, bar_height_, 0, 0));
}

void WindowWidget::UpdateIcon() {
  setWindowIcon(badge_.isNull() ? icon_ : WithBadge(icon_, badge_));
}

}  // namespace ui
