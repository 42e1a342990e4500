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

  void SetOverlayHost(View* host) override {
    if (!host) {
      widget_.hide();
      widget_.setParent(nullptr);
      return;
    }
    QWidget& host_widget = WidgetOf(*host);
    if (widget_.parentWidget() != &host_widget) widget_.setParent(&host_widget);
    widget_.raise();
    widget_.show();
  }

  void SetOverlayBounds(const gfx::Rect& bounds) override {
    widget_.setGeometry(bounds.x, bounds.y, bounds.width, bounds.height);
  }

 private:
  QWidget& widget_;
};

}  // namespace ui
