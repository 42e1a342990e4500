#pragma once

#include <functional>
#include <string>

#include "platform/base/gurl.h"
#include "platform/content/file_chooser.h"
#include "platform/ui/geometry.h"

namespace ui {
struct KeyEvent;
}

namespace content {

struct ContextMenuParams;

class JavaScriptDialogManager;

// Decides for one page what the engine leaves to its embedder. Any call may destroy the page.
class WebContentsDelegate {
 public:
  // The page has run its unload handlers, or has called window.close(). It goes on existing until
  // it is destroyed.
  virtual void CloseContents() {}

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
