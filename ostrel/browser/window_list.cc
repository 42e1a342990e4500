/*
 * Keeps the process's list of open windows and tells observers when it changes. The static methods
 * all work on the one instance. The list holds plain pointers and owns nothing, so a window has to
 * be removed before it is destroyed.
 */
#include "ostrel/browser/window_list.h"

#include "ostrel/browser/native_window.h"
#include "ostrel/browser/window_list_observer.h"

namespace ostrel {
namespace {

// Closing one window may close others, so this works on a copy.
void ForEachWindow(void (NativeWindow::*close)()) {
  std::vector<std::weak_ptr<NativeWindow>> windows;
  for (NativeWindow* window : WindowList::GetInstance().windows()) {
    windows.push_back(window->GetWeakPtr());
  }
  // A window that an earlier step destroyed no longer locks, and one that is merely closed is
  // skipped as well.
  for (const std::weak_ptr<NativeWindow>& weak : windows) {
    NativeWindow* const window = weak.lock().get();
    if (window && !window->IsClosed()) (window->*close)();
  }
}

}  // namespace

WindowList& WindowList::GetInstance() {
  // Allocated once and not deleted, so the list stays usable while other statics are destroyed at
  // exit.
  static WindowList& instance = *new WindowList;
  return instance;
}

void WindowList::AddObserver(WindowListObserver* observer) {
  GetInstance().observers_.AddObserver(observer);
}

void WindowList::RemoveObserver(WindowListObserver* observer) {
  GetInstance().observers_.RemoveObserver(observer);
}

void WindowList::AddWindow(NativeWindow& window) {
  WindowList& list = GetInstance();
  list.windows_.push_back(&window);
  list.observers_.Notify(&WindowListObserver::OnWindowAdded, window);
}

void WindowList::RemoveWindow(NativeWindow& window) {
  WindowList& list = GetInstance();
  std::erase(list.windows_, &window);
  list.observers_.Notify(&WindowListObserver::OnWindowRemoved, window);
  // Tested after the observers have run: one that adds a window in OnWindowRemoved holds this
  // notice back.
  if (list.empty()) list.observers_.Notify(&WindowListObserver::OnWindowAllClosed);
}

void WindowList::WindowCloseCancelled(NativeWindow& window) {
  GetInstance().observers_.Notify(&WindowListObserver::OnWindowCloseCancelled, window);
}

void WindowList::CloseAllWindows() { ForEachWindow(&NativeWindow::Close); }

void WindowList::DestroyAllWindows() { ForEachWindow(&NativeWindow::CloseContents); }

}  // namespace ostrel
