#include "platform/content/qt/privileged/privileged_pages.h"

#include <algorithm>

#include "platform/base/strings.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/network/fetch_patterns.h"
#include "platform/content/qt/network/request_pause.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/net/net_errors.h"

namespace content {
namespace {

bool IsRedirectToPrivilegedPage(const base::Value& event) {
  return !base::At(event, "redirectResponse").is_null() && TextAt(event, "type") == "Document" &&
         TextAt(base::At(event, "request"), "url").starts_with(PrivilegedSchemeHandler::kScheme);
}

bool RedirectsToPrivilegedFile(const base::Value& pause) {
  return std::ranges::any_of(base::At(pause, "responseHeaders"), [](const base::Value& header) {
    return base::EqualsIgnoringCase(TextAt(header, "name"), "Location") &&
           GURL(TextAt(header, "value")).SchemeIs(PrivilegedSchemeHandler::kScheme);
  });
}

}  // namespace

PrivilegedPages::PrivilegedPages() { SyncReplies::RegisterScheme(); }

void PrivilegedPages::ProfileCreated(EngineProfile& profile) {
  profile.qt_profile().installUrlSchemeHandler(
      PrivilegedSchemeHandler::kScheme,
      &profile.SetUserData(std::make_unique<PrivilegedSchemeHandler>(profile)));
  profile.qt_profile().installUrlSchemeHandler(SyncReplies::kScheme, &replies_);
}

// To the scheme handler, a server's redirect looks like the load that the application or a
// privileged page had started, and Qt's navigation request calls `location.replace` a redirect too.
// Only the protocol knows, and the handler holds its answer until we have heard from it.
void PrivilegedPages::TargetAttached(DevToolsTarget& target) {
  if (!target.has_frames()) return;
  target.On("Network.requestWillBeSent", [page = target.page()](const base::Value& event) {
    if (!IsRedirectToPrivilegedPage(event)) return;
    PrivilegedSchemeHandler::Of(page->profile())
        .RefuseRedirect(UrlAt(base::At(event, "request"), "url"));
  });
}

// The scheme handler cannot tell such a request from the page's own either, and the renderer's
// word of the redirect may come too late. So every response that the page gets from elsewhere
// passes by us, whatever its kind.
void PrivilegedPages::GuardSubresources(EnginePage& page) {
  using Pattern = FetchPatterns::Pattern;
  FetchPatterns::Of(page.target())
      .Set(FetchPatterns::User::kPrivilegedGuard, {{.stage = Pattern::Stage::kResponse}},
           [](const base::Value& paused, RequestPause& pause) {
             if (RedirectsToPrivilegedFile(paused)) pause.Fail(net::ERR_ACCESS_DENIED);
           });
}

}  // namespace content
