#pragma once

#include <cstdint>
#include <string_view>

#include "chromium_src/chrome/browser/sessions/session_id.h"

namespace content {
class WebContents;
}

// The numbers by which extensions know a tab and the window that holds it. Attached to the page.
class TabIdHelper {
 public:
  static constexpr std::string_view kUserDataKey = "TabIdHelper";

  static TabIdHelper& CreateForWebContents(content::WebContents& contents);

  // -1 for no page, and for a page that is no tab.
  static int32_t IdForTab(const content::WebContents* contents);
  static int32_t IdForWindowContainingTab(const content::WebContents* contents);

  void SetWindowId(int32_t window_id) { window_id_ = window_id; }

 private:
  const int32_t tab_id_ = NextSessionId();
  int32_t window_id_ = NextSessionId();
};
