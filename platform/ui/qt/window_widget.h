#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace ui {

// The top-level widget of a window. It lays out the contents and the bar, and owns neither.
class WindowWidget final : public QWidget {
 public:
  WindowWidget(Qt::WindowFlags flags, QWidget& contents, std::function<void()> on_close_request);
  ~WindowWidget() override;

  void SetBar(QWidget* bar, int height);
  void SetIcon(const QIcon& icon);
  void SetIconBadge(const QIcon& badge);

 private:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  void Adopt(QWidget& child);
  void Release(QWidget* child);
  void Layout();
  void UpdateIcon();

  const std::function<void()> on_close_request_;
  const QPointer<QWidget> contents_;
  QPointer<QWidget> bar_;
  int bar_height_ = 0;
  QIcon icon_;
  QIcon badge_;
};

}  // namespace ui
