/*
 * Keeps plain pointers to the browsers in two orders, by age and by last activity. Both are up to
 * date before observers are told.
 */
#include "chromium_src/chrome/browser/ui/browser_list.h"

#include "chromium_src/chrome/browser/ui/window_browser.h"

BrowserList& BrowserList::GetInstance() {
  // Never deleted, so it can still be used while other statics are destroyed at exit.
  static BrowserList& instance = *new BrowserList;
  return instance;
}

void BrowserList::AddBrowser(WindowBrowser& browser) {
  BrowserList& list = GetInstance();
  list.browsers_.push_back(&browser);
  browser.RegisterKeepAlive();
  list.observers_.Notify(&Observer::OnBrowserAdded, browser);
}

void BrowserList::RemoveBrowser(WindowBrowser& browser) {
  BrowserList& list = GetInstance();
  std::erase(list.last_active_browsers_, &browser);
  std::erase(list.browsers_, &browser);
  list.observers_.Notify(&Observer::OnBrowserRemoved, browser);
  // Comes last, so that observers run while the browser still holds its keep-alive.
  browser.UnregisterKeepAlive();
}

void BrowserList::SetLastActive(WindowBrowser& browser) {
  BrowserList& list = GetInstance();
  // Erasing first keeps each browser in the order once: A, B becomes B, A when A is active again.
  std::erase(list.last_active_browsers_, &browser);
  list.last_active_browsers_.push_back(&browser);
  list.observers_.Notify(&Observer::OnBrowserSetLastActive, browser);
}

WindowBrowser* BrowserList::GetLastActive() const {
  return last_active_browsers_.empty() ? nullptr : last_active_browsers_.back();
}
