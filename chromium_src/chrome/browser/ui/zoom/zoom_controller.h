#pragma once

#include <string_view>

#include "chromium_src/chrome/browser/ui/zoom/zoom_level_prefs.h"
#include "platform/content/web_contents_observer.h"

// Keeps a page at the zoom level that its profile has for its site.
class ZoomController : private content::WebContentsObserver {
 public:
  static constexpr std::string_view kUserDataKey = "ZoomController";

  explicit ZoomController(content::WebContents& page);

 private:
  // content::WebContentsObserver:
  void DidFinishNavigation(const content::NavigationHandle& navigation) override;

  void Update();

  ZoomLevelPrefs prefs_;
  const ZoomLevelPrefs::Subscriptions subscriptions_;
  double level_ = 0;
};
