#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "ostrel/browser/native_window_observer.h"
#include "platform/base/lifetime.h"
#include "platform/base/observer_list.h"
#include "platform/base/supports_user_data.h"
#include "platform/base/timer.h"
#include "platform/content/draggable_region.h"
#include "platform/content/web_contents_observer.h"
#include "platform/ui/input_event.h"
#include "platform/ui/window.h"

class WindowBrowser;

namespace ostrel {

struct WindowOptions;

// A top-level window as the rest of the runtime sees it: the host of one page, a member of the
// WindowList, and the keeper of the close protocol. NativeWindowViews puts it on the screen.
class NativeWindow : public base::SupportsUserData, public content::WebContentsObserver {
 public:
  ~NativeWindow() override;

  void AddObserver(NativeWindowObserver* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(NativeWindowObserver* observer) { observers_.RemoveObserver(observer); }

  // Closing goes RequestClose (observers may refuse), the page's handlers (so may they),
  // CloseContents, CloseImmediately. Close is the way in for the user and for scripts.
  virtual void Close() = 0;
  void CloseContents();
  virtual void CloseImmediately() = 0;
  bool IsClosed() const { return is_closed_; }

  virtual void Focus(bool focus) = 0;
  virtual void SetFullScreen(bool full_screen) = 0;
  bool IsFullscreen() const { return widget().IsFullScreen(); }

  // The toolkit's window, which dialogs and menus take as their parent.
  virtual ui::Window& widget() const = 0;

  // What the page's delegate passes on.
  virtual void HandleKeyboardEvent(const ui::KeyEvent& event) = 0;
  void RendererUnresponsive();
  void RendererResponsive();
  void NotifyWindowEnterHtmlFullScreen();
  void NotifyWindowLeaveHtmlFullScreen();

  void FocusOnWebView();
  void BlurWebView();
  bool IsWebViewFocused() const;

  // Null once the window has closed, as web_contents() is once the page has.
  WindowBrowser* browser() const { return browser_.get(); }
  bool has_frame() const { return has_frame_; }
  bool IsInDraggableRegion(gfx::Point point) const;

  std::weak_ptr<NativeWindow> GetWeakPtr() { return lifetime_.Weak(this); }

 protected:
  NativeWindow(content::WebContents& web_contents, const WindowOptions& options);

  void RequestClose();
  void NotifyWindowClosed();

  template <typename Method, typename... Args>
  void Notify(Method method, Args&&... args) {
    observers_.Notify(method, std::forward<Args>(args)...);
  }

  // The same from a later task, unless the window is gone by then.
  void NotifySoon(void (NativeWindowObserver::*method)());

 private:
  // content::WebContentsObserver:
  void DidFirstVisuallyNonEmptyPaint() override;
  void UpdateDraggableRegions(const std::vector<content::DraggableRegion>& regions) override;
  void BeforeUnloadDialogCancelled() override;
  void WebContentsDestroyed() override { CloseContents(); }

  void ScheduleUnresponsiveEvent(std::chrono::milliseconds delay);
  void NotifyWindowUnresponsive();

  const bool has_frame_;
  std::unique_ptr<WindowBrowser> browser_;
  std::vector<content::DraggableRegion> draggable_regions_;
  bool is_closed_ = false;
  base::OneShotTimer unresponsive_timer_;
  base::ObserverList<NativeWindowObserver> observers_;
  base::Lifetime lifetime_;
};

}  // namespace ostrel
