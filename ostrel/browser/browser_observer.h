/*
 * Lets a class follow the application's start and way out by overriding just the steps it needs,
 * as each default does nothing.
 */
#pragma once

#include <memory>

#include "platform/base/values.h"

namespace ostrel {

class LoginHandler;

class BrowserObserver {
 public:
  // Comes in false from Browser; setting it to true stops the quit.
  virtual void OnBeforeQuit(bool& prevent_default) {}
  virtual void OnWillQuit(bool& prevent_default) {}
  virtual void OnWindowAllClosed() {}
  virtual void OnQuit() {}
  virtual void OnWillFinishLaunching() {}
  virtual void OnFinishLaunching(const base::DictionaryValue& launch_info) {}
  virtual void OnLogin(const std::shared_ptr<LoginHandler>& handler,
                       const base::DictionaryValue& request_details) {}
  virtual void OnAccessibilitySupportChanged() {}

 protected:
  ~BrowserObserver() = default;
};

}  // namespace ostrel
