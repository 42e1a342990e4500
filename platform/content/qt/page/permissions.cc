#include "platform/content/qt/page/permissions.h"

#include <QWebEngineNavigationRequest>
#include <QWebEngineQuotaRequest>
#include <QWebEngineSettings>
#include <deque>
#include <optional>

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

// Which frames asked for which URLs: Qt names no frame in a navigation request. Most requests never
// reach Qt, which wants a gesture, so only the latest are kept.
class RequestedNavigations {
 public:
  static constexpr std::string_view kUserDataKey = "RequestedNavigations";

  void Add(const GURL& url, std::string frame_id) {
    if (requests_.size() == kCapacity) requests_.pop_front();
    requests_.emplace_back(url.spec(), std::move(frame_id));
  }

  // The frame that asked last, and forgets every request for the URL.
  std::optional<std::string> Take(const GURL& url) {
    std::optional<std::string> frame_id;
    std::erase_if(requests_, [&](Request& request) {
      if (request.first != url.spec()) return false;
      frame_id = std::move(request.second);
      return true;
    });
    return frame_id;
  }

 private:
  using Request = std::pair<std::string, std::string>;
  static constexpr size_t kCapacity = 64;

  std::deque<Request> requests_;
};

RequestedNavigations& RequestedNavigationsOf(EnginePage& page) {
  if (auto* const requested = page.GetUserData<RequestedNavigations>()) return *requested;
  return page.SetUserData(std::make_unique<RequestedNavigations>());
}

// As the engine's own rule for external protocols has it, a frame of another origin than its
// top's may not hand a URL to another program. Nor may one that we cannot name.
bool IsFromTopOrigin(EnginePage& page, const GURL& url, bool is_main_frame) {
  const std::optional<std::string> frame_id = RequestedNavigationsOf(page).Take(url);
  if (!frame_id || is_main_frame) return is_main_frame;
  const EngineFrame* const frame = Engine::Get().FindFrame(*frame_id);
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
    answer(true);  // The notification service is asked about each notification.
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
      RequestedNavigationsOf(*page).Add(url, TextAt(event, "frameId"));
  });
}

}  // namespace content
