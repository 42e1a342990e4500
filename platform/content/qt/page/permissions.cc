#include "platform/content/qt/page/permissions.h"

#include <QWebEngineNavigationRequest>
#include <QWebEngineQuotaRequest>
#include <QWebEngineSettings>
#include <map>

#include "platform/content/browser_context.h"
#include "platform/content/content_browser_client.h"
#include "platform/content/permission_manager.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/devtools/devtools_target.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/network/scheme_handler.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/frame_tree.h"
#include "platform/content/resource_dispatcher_host_delegate.h"

namespace content {
namespace {

// Which frames asked for which URLs: Qt names no frame in a navigation request.
struct RequestedNavigations {
  static constexpr std::string_view kUserDataKey = "RequestedNavigations";

  std::multimap<std::string, std::string> frames_by_url;
};

RequestedNavigations& RequestedNavigationsOf(EnginePage& page) {
  if (auto* const requested = page.GetUserData<RequestedNavigations>()) return *requested;
  return page.SetUserData(std::make_unique<RequestedNavigations>());
}

// As the engine's own rule for external protocols has it, a frame of another origin than its
// top's may not hand a URL to another program. Nor may one that we cannot name.
bool IsFromTopOrigin(EnginePage& page, const GURL& url, bool is_main_frame) {
  auto& frames = RequestedNavigationsOf(page).frames_by_url;
  const auto [first, end] = frames.equal_range(url.spec());
  if (first == end) return is_main_frame;
  const EngineFrame* const frame = Engine::Get().FindFrame(std::prev(end)->second);
  frames.erase(first, end);
  if (is_main_frame) return true;
  const GURL top = page.frames().main_frame().url.GetOrigin();
  return frame && &frame->page == &page && frame->url.GetOrigin() == top && top.is_valid();
}

void AskForFeature(EnginePage& page, const QUrl& origin, QtPage::Feature feature) {
  const auto answer = [page = page.GetWeakPtr(), origin, feature](bool allowed) {
    if (page.expired()) return;
    page.lock()->qt_page().setFeaturePermission(
        origin, feature,
        allowed ? QtPage::PermissionGrantedByUser : QtPage::PermissionDeniedByUser);
  };

  WebContentsDelegate* const delegate = page.GetDelegate();
  if (feature == QtPage::Geolocation) {
    page.GetBrowserContext().GetPermissionManager().RequestPermission(
        PermissionType::kGeolocation, &page, ToGURL(origin),
        [answer](PermissionStatus status) { answer(status == PermissionStatus::kGranted); });
  } else if (feature == QtPage::Notifications) {
    GetBrowserClient().CheckWebNotificationAllowed(page, answer);
  } else if (!delegate) {
    answer(false);
  } else if (feature == QtPage::MouseLock) {
    delegate->RequestToLockMouse(answer);
  } else {
    delegate->RequestMediaAccessPermission(ToGURL(origin), answer);
  }
}

}  // namespace

void Permissions::PageCreated(EnginePage& page) {
  QtPage* const qt_page = &page.qt_page();
  QObject::connect(qt_page, &QtPage::featurePermissionRequested,
                   [&page](const QUrl& origin, QtPage::Feature feature) {
                     page.RunInOrder([=, &page] { AskForFeature(page, origin, feature); });
                   });
  QObject::connect(qt_page, &QtPage::quotaRequested, [](QWebEngineQuotaRequest request) {
    GetBrowserClient().AllowsMoreQuota() ? request.accept() : request.reject();
  });

  // Qt tells only of external URLs that it may open, which takes a user gesture in the frame that
  // asks, and opens them itself unless they are rejected.
  qt_page->settings()->setUnknownUrlSchemePolicy(
      QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
  QObject::connect(
      qt_page, &QtPage::navigationRequested, [&page](QWebEngineNavigationRequest& request) {
        if (!IsExternalScheme(page.profile(), request.url().scheme().toStdString())) return;
        request.reject();
        page.RunInOrder([&page, url = ToGURL(request.url()), is_main = request.isMainFrame()] {
          if (!IsFromTopOrigin(page, url, is_main)) return;
          GetBrowserClient().GetResourceDispatcherHostDelegate().HandleExternalProtocol(url, page);
        });
      });
}

void Permissions::TargetAttached(DevToolsTarget& target) {
  if (!target.has_frames() || !target.page()) return;
  target.On("Page.frameRequestedNavigation", [page = target.page()](const base::Value& event) {
    const GURL url = UrlAt(event, "url");
    if (IsExternalScheme(page->profile(), url.scheme()))
      RequestedNavigationsOf(*page).frames_by_url.emplace(url.spec(), TextAt(event, "frameId"));
  });
}

}  // namespace content
