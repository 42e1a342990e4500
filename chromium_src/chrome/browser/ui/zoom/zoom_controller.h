#pragma once

#include <string_view>

#include "chromium_src/chrome/browser/ui/zoom/zoom_level_prefs.h"
#include "platform/content/web_contents_observer.h"

// Keeps a page at the zoom level that its profile has for its site.
class ZoomController : private content::WebContentsObserver {
 public:
  static constexpr std::string_view kUserDataKey = "ZoomController";

  enum class Step { kOut = -1, kReset = 0, kIn = 1 };

  explicit ZoomController(content::WebContents& page);

  // Holds until the level kept for the site changes, or the page goes to another.
  void SetZoomLevel(double level);
  // To the next of the engine's fixed factors, or back to the profile's default.
  void Zoom(Step step);
  int GetZoomPercent() const;

  // The factor after `factor` in that direction; the same at either end.
  static double NextZoomFactor(double factor, Step step);

 private:
  // content::WebContentsObserver:
  void DidFinishNavigation(const content::NavigationHandle& navigation) override;

  void Update();

  ZoomLevelPrefs prefs_;
  const ZoomLevelPrefs::Subscriptions subscriptions_;
  double level_ = 0;
};
