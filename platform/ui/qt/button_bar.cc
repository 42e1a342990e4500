#include "platform/ui/button_bar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleOptionMenuItem>
#include <QStylePainter>

#include "platform/base/lifetime.h"
#include "platform/base/task_runner.h"
#include "platform/ui/qt/widget_view.h"

namespace ui {
namespace {

constexpr int kButtonPadding = 8;

// Not a QMenuBar, which would take Alt and the mnemonics before the page has seen them.
class QtButtonBar final : public ButtonBar, public QWidget {
 public:
  explicit QtButtonBar(std::function<void(size_t)> pressed) : pressed_(std::move(pressed)) {}

  View& view() override { return view_; }

  void SetButtons(std::vector<Button> buttons) override {
    buttons_ = std::move(buttons);
    lifetime_.Invalidate();
    update();
  }

  void SetUnderlinesVisible(bool visible) override {
    if (std::exchange(underlines_visible_, visible) != visible) update();
  }

  void SetOpenButton(std::optional<size_t> index) override {
    open_button_ = index;
    update();
  }

  gfx::Rect GetButtonBoundsInScreen(size_t index) const override {
    const QRect bounds = LayOut().at(index).translated(mapToGlobal(QPoint()));
    return {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
  }

  std::optional<size_t> GetButtonAt(gfx::Point screen_point) const override {
    const QPoint point = mapFromGlobal(QPoint(screen_point.x, screen_point.y));
    if (!isVisible() || !rect().contains(point)) return std::nullopt;
    const std::vector<QRect> bounds = LayOut();
    for (size_t index = 0; index < bounds.size(); ++index) {
      if (bounds[index].contains(point)) return index;
    }
    return std::nullopt;
  }

 private:
  std::vector<QRect> LayOut() const {
    std::vector<QRect> bounds;
    int x = 0;
    for (const Button& button : buttons_) {
      const int text_width = fontMetrics().horizontalAdvance(QString::fromStdString(button.text));
      x += bounds.emplace_back(x, 0, text_width + 2 * kButtonPadding, height()).width();
    }
    return bounds;
  }

  QString MarkedText(const Button& button) const {
    std::string text = button.text;
    if (underlines_visible_ && button.underline) text.insert(*button.underline, "&");
    return QString::fromStdString(text);
  }

  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.palette = QApplication::palette("QMenuBar");
    option.menuRect = rect();
    painter.fillRect(rect(), option.palette.window());
    painter.drawControl(QStyle::CE_MenuBarEmptyArea, option);

    const std::vector<QRect> bounds = LayOut();
    for (size_t index = 0; index < buttons_.size(); ++index) {
      option.rect = bounds[index];
      option.text = MarkedText(buttons_[index]);
      option.state = QStyle::State_Enabled;
      if (index == open_button_) option.state |= QStyle::State_Selected | QStyle::State_Sunken;
      painter.drawControl(QStyle::CE_MenuBarItem, option);
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    const QPoint point = event->globalPosition().toPoint();
    const std::optional<size_t> index = GetButtonAt({point.x(), point.y()});
    if (!index || event->button() != Qt::LeftButton) return;
    base::UiThread().PostTask(lifetime_.Guard(std::bind_front(pressed_, *index)));
  }

  const std::function<void(size_t)> pressed_;
  WidgetView view_{*this};
  std::vector<Button> buttons_;
  std::optional<size_t> open_button_;
  bool underlines_visible_ = false;
  base::Lifetime lifetime_;
};

}  // namespace

std::unique_ptr<ButtonBar> ButtonBar::Create(std::function<void(size_t)> pressed) {
  return std::make_unique<QtButtonBar>(std::move(pressed));
}

}  // namespace ui
