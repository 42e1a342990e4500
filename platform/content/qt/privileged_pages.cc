#include "platform/content/qt/privileged_pages.h"

#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine_page.h"
#include "platform/content/qt/engine_profile.h"

namespace content {
namespace {

bool IsRedirectToPrivilegedPage(const base::Value& event) {
  return !base::At(event, "redirectResponse").is_null() && TextAt(event, "type") == "Document" &&
         TextAt(base::At(event, "request"), "url").starts_with(PrivilegedSchemeHandler::kScheme);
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

}  // namespace content
