#pragma once

#include <QMouseEvent>
#include <QObject>
#include <QWindow>

namespace ui {

class Window;
class WindowDelegate;

// Sees a window's input before its views do. It does for a frameless window what a frame would,
// reports application commands, and keeps input from a disabled window.
class WindowInputFilter final : public QObject {
 public:
  WindowInputFilter(QWindow& handle, Window& window, WindowDelegate& delegate);
  ~WindowInputFilter() override;

 private:
  bool eventFilter(QObject* target, QEvent* event) override;

  // These return whether they used the event up.
  bool OnMousePress(const QMouseEvent& event);
  bool OnDoubleClick(const QMouseEvent& event);

  void UpdateCursor(Qt::Edges edges);

  QWindow& handle_;
  Window& window_;
  WindowDelegate& delegate_;
  Qt::Edges cursor_edges_;
  bool asked_for_drag_ = false;
};

}  // namespace ui
