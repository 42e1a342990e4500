#include "ostrel/browser/native_window.h"

#include <algorithm>

#include "chromium_src/chrome/browser/ui/window_browser.h"
#include "ostrel/browser/unresponsive_suppression.h"
#include "ostrel/browser/window_list.h"
#include "ostrel/browser/window_options.h"
#include "platform/content/web_contents.h"

namespace ostrel {
namespace {

// How long a page may take to close or refuse.
constexpr std::chrono::seconds kCloseTimeout(5);
// A hang that ends this soon after it was noticed is not worth reporting.
constexpr std::chrono::milliseconds kHangGracePeriod(50);

}  // namespace

NativeWindow::NativeWindow(content::WebContents& web_contents, const WindowOptions& options)
    : WebContentsObserver(&web_contents),
      has_frame_(options.frame),
      browser_(std::make_unique<WindowBrowser>(
          WindowBrowser::CreateParams{&web_contents.GetBrowserContext(), this})) {
  if (!has_frame_) web_contents.WatchDraggableRegions();
  WindowList::AddWindow(*this);
}

NativeWindow::~NativeWindow() { NotifyWindowClosed(); }

void NativeWindow::RequestClose() {
  bool prevent_default = false;
  Notify(&NativeWindowObserver::WillCloseWindow, prevent_default);
  if (!web_contents()) return;
  if (prevent_default) {
    WindowList::WindowCloseCancelled(*this);
    return;
  }
  // Without a delegate, nobody would pass on the page's answer.
  if (!web_contents()->GetDelegate()) return CloseContents();
  ScheduleUnresponsiveEvent(kCloseTimeout);
  web_contents()->ClosePage();
}

void NativeWindow::BeforeUnloadDialogCancelled() {
  unresponsive_timer_.Stop();
  WindowList::WindowCloseCancelled(*this);
}

void NativeWindow::CloseContents() {
  if (!web_contents()) return;
  Observe(nullptr);
  Notify(&NativeWindowObserver::OnContentsClosed);
  CloseImmediately();
}

void NativeWindow::NotifyWindowClosed() {
  if (std::exchange(is_closed_, true)) return;
  unresponsive_timer_.Stop();
  browser_.reset();
  WindowList::RemoveWindow(*this);
  Notify(&NativeWindowObserver::OnWindowClosed);
}

void NativeWindow::RendererUnresponsive() { ScheduleUnresponsiveEvent(kHangGracePeriod); }

void NativeWindow::RendererResponsive() {
  unresponsive_timer_.Stop();
  Notify(&NativeWindowObserver::OnRendererResponsive);
}

void NativeWindow::ScheduleUnresponsiveEvent(std::chrono::milliseconds delay) {
  if (unresponsive_timer_.IsRunning()) return;
  unresponsive_timer_.Start(delay, [this] { NotifyWindowUnresponsive(); });
}

void NativeWindow::NotifyWindowUnresponsive() {
  if (is_closed_ || IsUnresponsiveEventSuppressed() || !widget().IsEnabled()) return;
  Notify(&NativeWindowObserver::OnRendererUnresponsive);
}

void NativeWindow::NotifyWindowEnterHtmlFullScreen() {
  Notify(&NativeWindowObserver::OnWindowEnterHtmlFullScreen);
}

void NativeWindow::NotifyWindowLeaveHtmlFullScreen() {
  Notify(&NativeWindowObserver::OnWindowLeaveHtmlFullScreen);
}

void NativeWindow::DidFirstVisuallyNonEmptyPaint() {
  if (!widget().IsVisible()) NotifySoon(&NativeWindowObserver::OnReadyToShow);
}

void NativeWindow::FocusOnWebView() {
  if (web_contents()) web_contents()->Focus();
}

void NativeWindow::BlurWebView() {
  if (web_contents()) web_contents()->Blur();
}

bool NativeWindow::IsWebViewFocused() const { return web_contents() && web_contents()->HasFocus(); }

void NativeWindow::NotifySoon(void (NativeWindowObserver::*method)()) {
  base::UiThread().PostTask(lifetime_.Guard([this, method] { Notify(method); }));
}

void NativeWindow::UpdateDraggableRegions(const std::vector<content::DraggableRegion>& regions) {
  draggable_regions_ = regions;
}

bool NativeWindow::IsInDraggableRegion(gfx::Point point) const {
  const auto topmost =
      std::find_if(draggable_regions_.rbegin(), draggable_regions_.rend(),
                   [&](const auto& region) { return region.bounds.Contains(point); });
  return topmost != draggable_regions_.rend() && topmost->draggable;
}

}  // namespace ostrel
