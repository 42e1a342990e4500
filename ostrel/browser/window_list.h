#pragma once

#include <vector>

#include "platform/base/observer_list.h"

namespace ostrel {

class NativeWindow;
class WindowListObserver;

// The open windows of the process, oldest first.
class WindowList {
 public:
  static WindowList& GetInstance();

  static void AddObserver(WindowListObserver* observer);
  static void RemoveObserver(WindowListObserver* observer);

  static void AddWindow(NativeWindow& window);
  static void RemoveWindow(NativeWindow& window);
  static void WindowCloseCancelled(NativeWindow& window);

  // Asks each window to close; any of them may refuse.
  static void CloseAllWindows();
  // Closes each window without asking.
  static void DestroyAllWindows();

  const std::vector<NativeWindow*>& windows() const { return windows_; }
  bool empty() const { return windows_.empty(); }

 private:
  WindowList() = default;

  std::vector<NativeWindow*> windows_;
  base::ObserverList<WindowListObserver> observers_;
};

}  // namespace ostrel
