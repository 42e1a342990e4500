#pragma once

namespace ostrel {

class NativeWindow;

class WindowListObserver {
 public:
  virtual void OnWindowAdded(NativeWindow& window) {}
  virtual void OnWindowRemoved(NativeWindow& window) {}
  virtual void OnWindowCloseCancelled(NativeWindow& window) {}
  virtual void OnWindowAllClosed() {}

 protected:
  ~WindowListObserver() = default;
};

}  // namespace ostrel
