#pragma once

#include <cstdint>
#include <string_view>

namespace ostrel {

class NativeWindowObserver {
 public:
  // The steps of closing, in order. The first is skipped when nobody is asked.
  virtual void WillCloseWindow(bool& prevent_default) {}
  virtual void OnContentsClosed() {}
  virtual void OnWindowClosed() {}

  virtual void OnWindowBlur() {}
  virtual void OnWindowFocus() {}
  virtual void OnWindowShow() {}
  virtual void OnWindowHide() {}
  // The page has painted while the window is hidden.
  virtual void OnReadyToShow() {}

  virtual void OnWindowMaximize() {}
  virtual void OnWindowUnmaximize() {}
  virtual void OnWindowMinimize() {}
  virtual void OnWindowRestore() {}
  virtual void OnWindowResize() {}
  virtual void OnWindowMove() {}
  virtual void OnWindowEnterFullScreen() {}
  virtual void OnWindowLeaveFullScreen() {}
  virtual void OnWindowEnterHtmlFullScreen() {}
  virtual void OnWindowLeaveHtmlFullScreen() {}

  virtual void OnWindowMessage(uint32_t message, uint64_t w_param, uint64_t l_param) {}
  virtual void OnExecuteAppCommand(std::string_view command_name) {}

  virtual void OnRendererUnresponsive() {}
  virtual void OnRendererResponsive() {}

 protected:
  ~NativeWindowObserver() = default;
};

}  // namespace ostrel
