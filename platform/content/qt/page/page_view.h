#pragma once

#include <QPointer>
#include <QWebEngineView>
#include <QWheelEvent>
#include <QWidget>
#include <functional>

#include "platform/base/timer.h"
#include "platform/content/context_menu_params.h"
#include "platform/content/qt/page/cursor_watcher.h"
#include "platform/ui/qt/widget_view.h"

namespace content {

class EnginePage;

// Shows a page and watches its input. Qt passes the keys that a page did not use to the parent of
// its view, hence a widget around it.
class PageView final : public QWidget {
 public:
  explicit PageView(EnginePage& page);
  // Gives back the views of other pages that are laid over this one.
  ~PageView() override;

  ui::View& view() { return view_; }
  QWebEngineView& web_view() { return web_view_; }

  // Not before the page has its target: showing it would have Qt make the page out of turn.
  void Reveal();

  // Takes over the keyboard from the renderer's own widget, so that keys still reach the delegate.
  void RendererGone();

  // The renderer that was being waited for has gone, or is waiting for the user itself.
  void StopHangMonitor();

  // Lays `devtools` over all of this view and beneath the page, which takes `page_bounds` within
  // it, cut to fit, or nothing when `hide_page`. Null gives the page all of the view again.
  void DockDevTools(PageView* devtools, const QRect& page_bounds, bool hide_page);

  // Makes this view a window of its own, whose close button runs `close_requested` instead; an
  // empty one lets the window close.
  void BecomeWindow(const QRect& bounds, std::function<void()> close_requested);

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override { ReportUnhandledKey(*event); }
  void keyReleaseEvent(QKeyEvent* event) override { ReportUnhandledKey(*event); }
  void resizeEvent(QResizeEvent* event) override { Layout(); }
  void closeEvent(QCloseEvent* event) override;

  void Layout();

  bool ZoomByWheel(const QWheelEvent& event);
  void ReportUnhandledKey(const QKeyEvent& event);
  void ReportContextMenu();
  void StartHangMonitor();

  EnginePage& page_;
  ui::WidgetView view_{*this};
  CursorWatcher cursor_watcher_{page_, *this};
  base::OneShotTimer hang_timer_;
  bool is_hung_ = false;
  ContextMenuParams::SourceType last_press_ = ContextMenuParams::SourceType::kNone;
  QWebEngineView web_view_;
  QPointer<PageView> docked_devtools_;
  QRect page_bounds_;
  bool hides_page_ = false;
  std::function<void()> close_requested_;
};

}  // namespace content
