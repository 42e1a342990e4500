#include "platform/content/qt/privileged/privileged_pages.h"

#include <algorithm>

#include "platform/base/strings.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/page/engine_page.h"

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
  profile.qt_profile().installUrlSchemeHandler(PrivilegedSchemeHandler::kScheme, &files_);
  profile.qt_profile().installUrlSchemeHandler(SyncReplies::kScheme, &replies_);
}

// To the scheme handler, a server's redirect looks like the load that the application or a
// privileged page had started, and Qt's navigation request calls `location.replace` a redirect too.
// Only the protocol knows, and the handler holds its answer until we have heard from it.
void PrivilegedPages::TargetAttached(DevToolsTarget& target) {
  if (!target.has_frames()) return;
  target.On("Network.requestWillBeSent", [page = target.page()](const base::Value& event) {
    if (IsRedirectToPrivilegedPage(event)) page->qt_page().triggerAction(QtPage::Stop);
  });
}

// The scheme handler cannot tell such a request from the page's own either, and the renderer's
// word of the redirect may come too late. So the page's responses from the web pass by us.
void PrivilegedPages::GuardSubresources(EnginePage& page) {
  base::Value patterns = base::Value::array();
  for (const char* type : {"Font", "Image", "Media", "Script", "Stylesheet", "XHR"})
    patterns.push_back(
        {{"urlPattern", "http*"}, {"resourceType", type}, {"requestStage", "Response"}});

  DevToolsSession& session = page.session();
  session.Send("Fetch.enable", {{"patterns", std::move(patterns)}});
  page.target().On("Fetch.requestPaused", [&session](const base::Value& pause) {
    const std::string id = TextAt(pause, "requestId");
    if (RedirectsToPrivilegedFile(pause))
      session.Send("Fetch.failRequest", {{"requestId", id}, {"errorReason", "AccessDenied"}});
    else
      session.Send("Fetch.continueRequest", {{"requestId", id}});
  });
}

}  // namespace content
