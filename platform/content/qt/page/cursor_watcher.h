#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

class QWidget;

namespace content {

class EnginePage;

// Tells a page's observers of its cursor. Qt sets that on the top-level window, so the window is
// watched while the pointer is over the page.
class CursorWatcher : public QObject {
 public:
  CursorWatcher(EnginePage& page, QWidget& view);

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;

  EnginePage& page_;
  QWidget& view_;
  QPointer<QWindow> window_;
};

}  // namespace content
