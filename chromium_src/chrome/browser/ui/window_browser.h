#pragma once

#include <cstdint>
#include <optional>

#include "chromium_src/chrome/browser/lifetime/keep_alive_registry.h"
#include "chromium_src/chrome/browser/sessions/session_id.h"
#include "chromium_src/chrome/browser/ui/tabs/tab_strip_model.h"

namespace content {
class BrowserContext;
}

namespace ostrel {
class NativeWindow;
}

// A top-level window as tabs and extensions know it. It is in the BrowserList while it exists.
class WindowBrowser {
 public:
  struct CreateParams {
    content::BrowserContext* profile = nullptr;
    ostrel::NativeWindow* window = nullptr;
  };

  explicit WindowBrowser(const CreateParams& params);
  ~WindowBrowser();

  void RegisterKeepAlive() { keep_alive_.emplace(KeepAliveRegistry::Restart::kForbidden); }
  void UnregisterKeepAlive() { keep_alive_.reset(); }

  content::BrowserContext* profile() const { return profile_; }
  ostrel::NativeWindow* window() const { return window_; }
  TabStripModel& tab_strip_model() { return tab_strip_model_; }
  int32_t id() const { return id_; }
  void set_id(int32_t id) { id_ = id; }

 private:
  content::BrowserContext* const profile_;
  ostrel::NativeWindow* const window_;
  TabStripModel tab_strip_model_;
  int32_t id_ = NextSessionId();
  std::optional<ScopedKeepAlive> keep_alive_;
};
