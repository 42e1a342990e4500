#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/gurl.h"
#include "platform/content/bluetooth_chooser.h"
#include "platform/content/file_chooser.h"
#include "platform/content/window_open_disposition.h"
#include "platform/ui/geometry.h"

namespace ui {
struct KeyEvent;
}

namespace content {

struct ContextMenuParams;

class JavaScriptDialogManager;
class WebContents;

// Decides for one page what the engine leaves to its embedder. Any call may destroy the page.
class WebContentsDelegate {
 public:
  // The page has run its unload handlers, or has called window.close(). It goes on existing until
  // it is destroyed.
  virtual void CloseContents() {}

  // The page asks for a Bluetooth device; null refuses it.
  virtual std::unique_ptr<BluetoothChooser> RunBluetoothChooser(
      BluetoothChooser::EventHandler handler) {
    return nullptr;
  }

  // The page has asked for a new page, as window.open does. The new page exists, but shows the
  // opener nothing of the URL, nor has asked its server, until this answers true and the new page
  // is then taken (or destroyed) by AddNewContents.
  virtual bool ShouldCreateWebContents(WebContents& opener, WindowContainerType type,
                                       const std::string& frame_name, const GURL& target_url) {
    return true;
  }
  virtual void WebContentsCreated(WebContents& source, WebContents& new_contents,
                                  const GURL& target_url, const std::string& frame_name) {}
  // Offers the new page, which is refused by default. The page stays its caller's, which ends it
  // when `was_blocked` says it was refused: only the caller knows how to end it, if at all.
  virtual void AddNewContents(WebContents& source, WebContents& new_contents,
                              WindowOpenDisposition disposition, const gfx::Rect& initial_rect,
                              bool user_gesture, bool& was_blocked) {
    was_blocked = true;
  }
  // The page asks for a URL to be shown elsewhere, as a link clicked with Ctrl does. Answers the
  // page that shows it, if any.
  virtual WebContents* OpenURLFromTab(WebContents& source, const OpenURLParams& params) {
    return nullptr;
  }
  // False holds the new pages that this page opens from the network until each is told
  // ResumeLoadingCreatedWebContents.
  virtual bool ShouldResumeRequestsForCreatedWindow() { return true; }

  virtual void LoadProgressChanged(double progress) {}
  // `pointer` is relative to the page's view.
  virtual void UpdateTargetURL(const GURL& url, gfx::Point pointer) {}
  // Answers whether a reload may send its form data again.
  virtual bool ShowRepostFormWarningDialog() { return true; }

  // The page has left input unanswered for some seconds.
  virtual void RendererUnresponsive() {}
  virtual void RendererResponsive() {}

  // The engine shows no menu of its own.
  virtual void HandleContextMenu(const ContextMenuParams& params) {}
  // A key that the page did not use.
  virtual void HandleKeyboardEvent(const ui::KeyEvent& event) {}
  // The user asked for a larger or smaller page, with the wheel and Ctrl, and the page let it be.
  virtual void ContentsZoomChange(bool zoom_in) {}

  // The page offers to open the URLs of a scheme; `url` has "%s" where they go.
  virtual void RegisterProtocolHandler(const std::string& protocol, const GURL& url) {}

  // Without one, dialogs are dismissed and the page is left without asking.
  virtual JavaScriptDialogManager* GetJavaScriptDialogManager() { return nullptr; }
  virtual void RunFileChooser(const FileChooserParams& params, FileChooserCallback done) {
    done({});
  }

  // These may be answered at any time, even after the page has gone.
  using PermissionCallback = std::function<void(bool allowed)>;
  virtual void RequestMediaAccessPermission(const GURL& origin, PermissionCallback done) = 0;
  virtual void RequestToLockMouse(PermissionCallback done) = 0;
  virtual void RequestFullscreenPermission(PermissionCallback done) = 0;

  // Follows the permission. The page gets full screen if IsFullscreenForTabOrPending holds
  // afterwards.
  virtual void EnterFullscreenModeForTab() {}
  virtual void ExitFullscreenModeForTab() {}
  virtual bool IsFullscreenForTabOrPending() const { return false; }

 protected:
  virtual ~WebContentsDelegate() = default;
};

}  // namespace content
