#include "chromium_src/chrome/browser/ui/zoom/zoom_controller.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "chromium_src/chrome/browser/profiles/profile.h"
#include "platform/content/navigation_handle.h"
#include "platform/content/web_contents.h"

ZoomController::ZoomController(content::WebContents& page)
    : WebContentsObserver(&page),
      prefs_(Profile::FromBrowserContext(page.GetBrowserContext()).GetZoomLevelPrefs()),
      subscriptions_(prefs_.Observe([this] { Update(); })) {
  Update();
}

namespace {

// The engine's steps, as factors.
constexpr double kZoomFactors[] = {0.25, 1 / 3.0, 0.5,  2 / 3.0, 0.75, 0.8, 0.9, 1.0, 1.1,
                                   1.25, 1.5,     1.75, 2.0,     2.5,  3.0, 4.0, 5.0};
// Factors this close count as the same step.
constexpr double kEpsilon = 0.001;

double ToLevel(double factor) { return std::log(factor) / std::log(1.2); }
double ToFactor(double level) { return std::pow(1.2, level); }

}  // namespace

void ZoomController::SetZoomLevel(double level) {
  if (web_contents() && std::isfinite(level)) web_contents()->SetZoomLevel(level);
}

void ZoomController::Zoom(Step step) {
  if (!web_contents()) return;
  if (step == Step::kReset) return SetZoomLevel(prefs_.GetDefaultZoomLevel());
  SetZoomLevel(ToLevel(NextZoomFactor(ToFactor(web_contents()->GetZoomLevel()), step)));
}

int ZoomController::GetZoomPercent() const {
  if (!web_contents()) return 100;
  return static_cast<int>(std::lround(ToFactor(web_contents()->GetZoomLevel()) * 100));
}

double ZoomController::NextZoomFactor(double factor, Step step) {
  if (step == Step::kIn) {
    for (const double next : kZoomFactors) {
      if (next > factor + kEpsilon) return next;
    }
    return std::max(factor, kZoomFactors[std::size(kZoomFactors) - 1]);
  }
  if (step == Step::kOut) {
    for (auto next = std::rbegin(kZoomFactors); next != std::rend(kZoomFactors); ++next) {
      if (*next < factor - kEpsilon) return *next;
    }
    return std::min(factor, kZoomFactors[0]);
  }
  return 1.0;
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
