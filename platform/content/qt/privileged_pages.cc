#include "platform/content/qt/privileged_pages.h"

#include <QWebEngineNavigationRequest>

#include "platform/content/qt/engine_page.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/privileged_url.h"

namespace content {
namespace {

// The scheme handler cannot tell a redirect from the load that the application or a privileged
// page had started.
void RefuseRedirect(QWebEngineNavigationRequest& request) {
  if (request.navigationType() == QWebEngineNavigationRequest::RedirectNavigation &&
      IsPrivilegedAlias(request.url().toEncoded(QUrl::RemoveUserInfo | QUrl::RemovePort).data()))
    request.reject();
}

}  // namespace

PrivilegedPages::PrivilegedPages() { SyncReplies::RegisterScheme(); }

void PrivilegedPages::ProfileCreated(EngineProfile& profile) {
  profile.qt_profile().installUrlSchemeHandler(PrivilegedSchemeHandler::kScheme, &files_);
  profile.qt_profile().installUrlSchemeHandler(SyncReplies::kScheme, &replies_);
}

void PrivilegedPages::PageCreated(EnginePage& page) {
  QObject::connect(&page.qt_page(), &QWebEnginePage::navigationRequested, &RefuseRedirect);
}

}  // namespace content
