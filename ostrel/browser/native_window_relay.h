#pragma once

#include <memory>
#include <string_view>

#include "platform/content/web_contents.h"

namespace ostrel {

class NativeWindow;

// Leads from a page to the window that has adopted it.
struct NativeWindowRelay {
  static constexpr std::string_view kUserDataKey = "NativeWindowRelay";

  // Null when there is none, or it has gone.
  static NativeWindow* GetWindow(const content::WebContents& page) {
    const auto* const relay = page.GetUserData<NativeWindowRelay>();
    return relay ? relay->window.lock().get() : nullptr;
  }

  std::weak_ptr<NativeWindow> window;
};

}  // namespace ostrel
