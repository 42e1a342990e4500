/*
 * Stands between a page and the window that shows it. The page's requests for files and
 * permissions go to helpers, its leftover keys go to the window, and HTML full screen changes the
 * window and then notifies it. The window is held weakly and looked up for each use, since it can
 * close in between. The page is a bare pointer, so ResetManagedWebContents has to run before the
 * page goes.
 */
#include "ostrel/browser/common_web_contents_delegate.h"

#include "chromium_src/chrome/browser/ui/window_browser.h"
#include "halvek/browser/api/halvek_api_extension.h"
#include "halvek/browser/halvek_javascript_dialog_manager.h"
#include "halvek/browser/tabs/tab_helper.h"
#include "ostrel/browser/native_window.h"
#include "ostrel/browser/native_window_relay.h"
#include "ostrel/browser/web_contents_permission_helper.h"
#include "ostrel/browser/web_dialog_helper.h"
#include "platform/content/web_contents.h"
#include "platform/ui/input_event.h"

namespace ostrel {

CommonWebContentsDelegate::CommonWebContentsDelegate() = default;

CommonWebContentsDelegate::~CommonWebContentsDelegate() {
  // The jobs are shared, so dropping the map's pointers alone need not end them.
  for (const auto& [request_id, job] : devtools_indexing_jobs_) job->Stop();
}

void CommonWebContentsDelegate::InitWithWebContents(content::WebContents& page) {
  managed_web_contents_ = &page;
  page.SetDelegate(this);
}

void CommonWebContentsDelegate::ResetManagedWebContents() {
  // The member is cleared before the page hears of it, and a second call does nothing.
  if (managed_web_contents_) std::exchange(managed_web_contents_, nullptr)->SetDelegate(nullptr);
}

void CommonWebContentsDelegate::SetOwnerWindow(NativeWindow& window) {
  owner_window_ = window.GetWeakPtr();
  if (managed_web_contents_)
    managed_web_contents_->SetUserData(std::make_unique<NativeWindowRelay>()).window =
        owner_window_;
  halvek::TabHelper* const tab = halvek::TabHelper::FromWebContents(managed_web_contents_);
  // Only a tab joins, and only a window whose browser has an id above 0.
  if (WindowBrowser* const browser = window.browser(); tab && browser && browser->id() > 0) {
    tab->SetWindowId(browser->id());
    tab->SetBrowser(browser);
  }
}

NativeWindow* CommonWebContentsDelegate::owner_window() const {
  // The result keeps nothing alive. Callers must use it at once, and ask again after a call that
  // could close the window.
  NativeWindow* const window = owner_window_.lock().get();
  return window && !window->IsClosed() ? window : nullptr;
}

void CommonWebContentsDelegate::HandleKeyboardEvent(const ui::KeyEvent& event) {
  // Escape ends HTML full screen and still reaches the window.
  if (event.key_code == ui::VKEY_ESCAPE && html_fullscreen_) ExitFullscreenModeForTab();
  if (NativeWindow* const window = owner_window()) window->HandleKeyboardEvent(event);
}

content::JavaScriptDialogManager* CommonWebContentsDelegate::GetJavaScriptDialogManager() {
  return &halvek::HalvekJavaScriptDialogManager::GetInstance();
}

void CommonWebContentsDelegate::RunFileChooser(const content::FileChooserParams& params,
                                               content::FileChooserCallback done) {
  WebDialogHelper(*managed_web_contents_, owner_window()).RunFileChooser(params, std::move(done));
}

// An extension's background page, which nobody sees, gets no camera, microphone or screen.
void CommonWebContentsDelegate::RequestMediaAccessPermission(const GURL& origin,
                                                             PermissionCallback done) {
  if (halvek::api::Extension::IsBackgroundPage(*managed_web_contents_)) return done(false);
  WebContentsPermissionHelper(*managed_web_contents_)
      .RequestMediaAccessPermission(origin, std::move(done));
}

void CommonWebContentsDelegate::RequestToLockMouse(PermissionCallback done) {
  WebContentsPermissionHelper(*managed_web_contents_).RequestPointerLockPermission(std::move(done));
}

void CommonWebContentsDelegate::RequestFullscreenPermission(PermissionCallback done) {
  WebContentsPermissionHelper(*managed_web_contents_).RequestFullscreenPermission(std::move(done));
}

void CommonWebContentsDelegate::EnterFullscreenModeForTab() {
  // A second entry would find the window in full screen by the page's own doing, record that as
  // native, and leave it so on exit.
  if (!owner_window() || html_fullscreen_) return;
  SetHtmlApiFullscreen(true);
  // Looked up again, since the change above may have closed the window.
  if (NativeWindow* const window = owner_window()) window->NotifyWindowEnterHtmlFullScreen();
}

void CommonWebContentsDelegate::ExitFullscreenModeForTab() {
  if (!owner_window()) return;
  if (managed_web_contents_) managed_web_contents_->ExitFullscreen();
  SetHtmlApiFullscreen(false);
  if (NativeWindow* const window = owner_window()) window->NotifyWindowLeaveHtmlFullScreen();
}

void CommonWebContentsDelegate::SetHtmlApiFullscreen(bool enter) {
  html_fullscreen_ = enter;
  // Recorded on entry and used again on exit. If the window was in full screen already, neither
  // call touches it; if not, entry calls SetFullScreen(true) and exit SetFullScreen(false).
  if (enter) native_fullscreen_ = owner_window()->IsFullscreen();
  if (!native_fullscreen_) owner_window()->SetFullScreen(enter);
}

}  // namespace ostrel
