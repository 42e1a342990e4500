/*
 * Neither handler keeps state or returns a result; each passes a callback on. For a login, `done`
 * moves into a LoginHandler, and for an external URL the launch sits in the callback of the
 * permission request.
 */
#include "ostrel/browser/ostrel_resource_dispatcher_host_delegate.h"

#include "ostrel/browser/browser.h"
#include "ostrel/browser/login_handler.h"
#include "ostrel/browser/web_contents_permission_helper.h"
#include "ostrel/common/vexbind_converters/net_converter.h"
#include "platform/base/url_util.h"
#include "platform/os/platform_util.h"

namespace ostrel {
namespace {

// What another program might take for the end of the URL, or pass to a shell.
constexpr std::string_view kUnsafeForHandlers = " \"<>\\^`{|}";

}  // namespace

void OstrelResourceDispatcherHostDelegate::HandleAuthChallenge(
    content::WebContents* page, const net::RequestInfo& request,
    const net::AuthChallengeInfo& challenge, net::AuthCallback done) {
  base::DictionaryValue details;
  FillRequestDetails(details, request);
  // Shared ownership lets the handler, which now holds `done`, outlive this call.
  Browser::Get().RequestLogin(std::make_shared<LoginHandler>(challenge, page, std::move(done)),
                              details);
}

void OstrelResourceDispatcherHostDelegate::HandleExternalProtocol(const GURL& url,
                                                                  content::WebContents& page) {
  // "foo:a b" becomes "foo:a%20b". The percent sign is not in the set, so escapes already present
  // aren't encoded twice. The callback holds its own copy, since `url` may be gone by the time of
  // the answer.
  const GURL escaped(base::PercentEncode(url.spec(), kUnsafeForHandlers));
  if (!escaped.is_valid()) return;
  WebContentsPermissionHelper(page).RequestOpenExternalPermission([escaped](bool allowed) {
    if (allowed) platform_util::OpenExternal(escaped.spec());
  });
}

}  // namespace ostrel
