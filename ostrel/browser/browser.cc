/*
 * Takes the application from launch to exit through a few flags, and tells the observers about
 * each step. Quit asks them first and then closes the windows; the window list reports back to
 * OnWindowAllClosed, which carries the quit on, or to OnWindowCloseCancelled, which calls it off.
 * Exit skips the questions. Both ways end in Shutdown. The name and the application id feed the
 * desktop file id, so a change of either publishes it again.
 */
#include "ostrel/browser/browser.h"

#include "chromium_src/chrome/browser/browser_process_impl.h"
#include "ostrel/browser/desktop_file_id.h"
#include "ostrel/browser/native_window.h"
#include "ostrel/browser/ostrel_browser_main_parts.h"
#include "ostrel/browser/window_list.h"
#include "platform/base/message_loop.h"
#include "platform/base/process.h"
#include "platform/content/storage_partition.h"
#include "platform/ui/toolkit.h"
#include "sanvo/common/application_info.h"

namespace ostrel {

Browser::Browser() {
  WindowList::AddObserver(this);
  PublishDesktopFileId();
}

Browser::~Browser() { WindowList::RemoveObserver(this); }

Browser& Browser::Get() { return OstrelBrowserMainParts::Get().browser(); }

void Browser::Quit() {
  // The flags come first, so a second Quit, or one made by a before-quit listener, returns without
  // asking again.
  if (quitting_ || asking_before_quit_ || !HandleBeforeQuit()) return;

  quitting_ = true;
  SetQuitting(true);
  // Without windows, no last one would close and carry the quit on, so that is done here.
  if (WindowList::GetInstance().empty())
    NotifyAndShutdown();
  else
    WindowList::CloseAllWindows();
}

void Browser::Exit(int code) {
  if (!OstrelBrowserMainParts::Get().SetExitCode(code)) base::Exit(code);

  // Set before the windows go, so that OnWindowAllClosed takes the exiting branch and will-quit is
  // not sent.
  quitting_ = exiting_ = true;
  WindowList::DestroyAllWindows();
  Shutdown();  // Even if their listeners have opened new ones.
}

void Browser::Focus() {
  for (NativeWindow* const window : WindowList::GetInstance().windows()) {
    if (window->widget().IsVisible()) return window->Focus(true);
  }
}

std::string Browser::GetName() const {
  return name_override_.empty() ? sanvo::GetApplicationName() : name_override_;
}

std::string Browser::GetVersion() const {
  return version_override_.empty() ? sanvo::GetApplicationVersion() : version_override_;
}

void Browser::SetName(std::string name) {
  name_override_ = std::move(name);
  PublishDesktopFileId();
}

std::string Browser::GetAppUserModelID() const {
  // An id set to "" counts as set, unlike an empty name or version.
  return app_user_model_id_.value_or("lumeth.app." + GetName());
}

void Browser::SetAppUserModelID(std::string id) {
  app_user_model_id_ = std::move(id);
  PublishDesktopFileId();
}

std::string Browser::GetDesktopFileId() const { return MakeDesktopFileId(GetAppUserModelID()); }

void Browser::PublishDesktopFileId() const { ui::SetDesktopFileId(GetDesktopFileId()); }

void Browser::WillFinishLaunching() { observers_.Notify(&BrowserObserver::OnWillFinishLaunching); }

void Browser::DidFinishLaunching(const base::DictionaryValue& launch_info) {
  // Set first, so that a listener that asks is_ready() gets true.
  ready_ = true;
  accessibility_watch_ = ui::WatchAccessibility([this] { OnAccessibilitySupportChanged(); });
  observers_.Notify(&BrowserObserver::OnFinishLaunching, launch_info);
}

void Browser::RequestLogin(const std::shared_ptr<LoginHandler>& handler,
                           const base::DictionaryValue& request_details) {
  observers_.Notify(&BrowserObserver::OnLogin, handler, request_details);
}

void Browser::OnAccessibilitySupportChanged() {
  observers_.Notify(&BrowserObserver::OnAccessibilitySupportChanged);
}

bool Browser::HandleBeforeQuit() {
  bool prevent_default = false;
  asking_before_quit_ = true;
  observers_.Notify(&BrowserObserver::OnBeforeQuit, prevent_default);
  asking_before_quit_ = false;
  return !prevent_default;
}

void Browser::NotifyAndShutdown() {
  if (shutdown_) return;
  bool prevent_default = false;
  observers_.Notify(&BrowserObserver::OnWillQuit, prevent_default);
  if (prevent_default)
    AbandonQuit();
  else
    Shutdown();
}

void Browser::Shutdown() {
  // An Exit from a will-quit or quit listener can lead here twice; quit is still sent once.
  if (std::exchange(shutdown_, true)) return;
  quitting_ = true;
  observers_.Notify(&BrowserObserver::OnQuit);
  content::StoragePartition::FlushAll([] { base::MessageLoop::Get().QuitWhenIdle(); });
}

void Browser::AbandonQuit() {
  // Neither an exit nor a shutdown under way can be taken back, whatever a window or a will-quit
  // listener answers.
  if (exiting_ || shutdown_) return;
  quitting_ = false;
  SetQuitting(false);
}

void Browser::OnWindowCloseCancelled(NativeWindow&) { AbandonQuit(); }

void Browser::OnWindowAllClosed() {
  if (exiting_)
    Shutdown();
  else if (quitting_)
    NotifyAndShutdown();
  else
    observers_.Notify(&BrowserObserver::OnWindowAllClosed);
}

}  // namespace ostrel
