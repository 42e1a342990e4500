#include "chromium_src/chrome/browser/ui/zoom/zoom_controller.h"

#include "chromium_src/chrome/browser/profiles/profile.h"
#include "platform/content/navigation_handle.h"
#include "platform/content/web_contents.h"

ZoomController::ZoomController(content::WebContents& page)
    : WebContentsObserver(&page),
      prefs_(Profile::FromBrowserContext(page.GetBrowserContext()).GetZoomLevelPrefs()),
      subscriptions_(prefs_.Observe([this] { Update(); })) {
  Update();
}

void ZoomController::DidFinishNavigation(const content::NavigationHandle& navigation) {
  if (navigation.has_committed && navigation.is_in_main_frame()) Update();
}

void ZoomController::Update() {
  if (!web_contents()) return;
  // Until the level changes, a zoom that the page was given in some other way stays.
  const double level = prefs_.GetZoomLevelForURL(web_contents()->GetLastCommittedURL());
  if (std::exchange(level_, level) != level) web_contents()->SetZoomLevel(level);
}
