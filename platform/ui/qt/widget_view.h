#pragma once

#include <QWidget>

#include "platform/ui/view.h"

namespace ui {

// What every View is underneath. A window that holds the widget gives it back (makes it parentless)
// before it goes.
class WidgetView final : public View {
 public:
  explicit WidgetView(QWidget& widget) : widget_(widget) {}

  static QWidget& WidgetOf(View& view) { return static_cast<WidgetView&>(view).widget_; }

  gfx::Rect GetBoundsInScreen() const override {
    const QPoint origin = widget_.mapToGlobal(QPoint());
    return {origin.x(), origin.y(), widget_.width(), widget_.height()};
  }

  void Focus() override { widget_.setFocus(); }

 private:
  QWidget& widget_;
};

}  // namespace ui
