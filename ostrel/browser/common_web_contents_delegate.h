#pragma once

#include <memory>

#include "platform/content/web_contents_delegate.h"

namespace content {
class WebContents;
}

namespace ostrel {

class NativeWindow;

// The part of a page's delegate that needs no script: its owner window, HTML full screen, and the
// keys that the page leaves.
class CommonWebContentsDelegate : public content::WebContentsDelegate {
 public:
  // A page that is a tab joins the tab strip of a window that scripts know.
  virtual void SetOwnerWindow(NativeWindow& window);
  // Null until a window adopts the page, and once that has closed.
  NativeWindow* owner_window() const;

  // Null unless this is the page's delegate.
  content::WebContents* GetWebContents() const { return managed_web_contents_; }

 protected:
  void InitWithWebContents(content::WebContents& page);
  void ResetManagedWebContents();

  // content::WebContentsDelegate:
  void HandleKeyboardEvent(const ui::KeyEvent& event) override;
  content::JavaScriptDialogManager* GetJavaScriptDialogManager() override;
  void RunFileChooser(const content::FileChooserParams& params,
                      content::FileChooserCallback done) override;
  void RequestMediaAccessPermission(const GURL& origin, PermissionCallback done) override;
  void RequestToLockMouse(PermissionCallback done) override;
  void RequestFullscreenPermission(PermissionCallback done) override;
  void EnterFullscreenModeForTab() override;
  void ExitFullscreenModeForTab() override;
  bool IsFullscreenForTabOrPending() const override { return html_fullscreen_; }

 private:
  void SetHtmlApiFullscreen(bool enter);

  content::WebContents* managed_web_contents_ = nullptr;
  std::weak_ptr<NativeWindow> owner_window_;
  bool html_fullscreen_ = false;
  // The window was in full screen before the page asked, and stays so afterwards.
  bool native_fullscreen_ = false;
};

}  // namespace ostrel
