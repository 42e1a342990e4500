#include "platform/content/qt/page/permissions.h"

#include <QWebEngineNavigationRequest>
#include <QWebEngineQuotaRequest>
#include <QWebEngineSettings>

#include "platform/content/browser_context.h"
#include "platform/content/content_browser_client.h"
#include "platform/content/permission_manager.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/network/scheme_handler.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/resource_dispatcher_host_delegate.h"

namespace content {
namespace {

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

  // Qt tells only of external URLs that it may open, and opens them itself unless they are
  // rejected.
  qt_page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
  QObject::connect(
      qt_page, &QtPage::navigationRequested, [&page](QWebEngineNavigationRequest& request) {
        if (!IsExternalScheme(page.profile(), request.url().scheme().toStdString())) return;
        request.reject();
        page.RunInOrder([&page, url = ToGURL(request.url())] {
          GetBrowserClient().GetResourceDispatcherHostDelegate().HandleExternalProtocol(url, page);
        });
      });
}

}  // namespace content
