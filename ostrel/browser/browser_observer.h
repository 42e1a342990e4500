#pragma once

#include "platform/base/values.h"

namespace ostrel {

class BrowserObserver {
 public:
  virtual void OnBeforeQuit(bool& prevent_default) {}
  virtual void OnWillQuit(bool& prevent_default) {}
  virtual void OnWindowAllClosed() {}
  virtual void OnQuit() {}
  virtual void OnWillFinishLaunching() {}
  virtual void OnFinishLaunching(const base::DictionaryValue& launch_info) {}
  virtual void OnAccessibilitySupportChanged() {}

 protected:
  ~BrowserObserver() = default;
};

}  // namespace ostrel
