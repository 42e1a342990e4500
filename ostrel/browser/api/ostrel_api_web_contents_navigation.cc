#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "ostrel/common/vexbind_converters/content_converter.h"
#include "platform/content/browser_url_handler.h"
#include "platform/content/download_manager.h"
#include "platform/content/navigation_controller.h"
#include "platform/net/http_headers.h"
#include "platform/net/net_errors.h"

namespace ostrel::api {

void WebContents::BuildNavigationPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("_loadURL", &WebContents::LoadURL)
      .SetMethod("_reload", &WebContents::Reload)
      .SetMethod("downloadURL", &WebContents::DownloadURL)
      .SetMethod("getURL", &WebContents::GetURL)
      .SetMethod("getTitle", &WebContents::GetTitle)
      .SetMethod("isLoading", &WebContents::IsLoading)
      .SetMethod("isLoadingMainFrame", &WebContents::IsLoadingMainFrame)
      .SetMethod("isWaitingForResponse", &WebContents::IsWaitingForResponse)
      .SetMethod("isCrashed", &WebContents::IsCrashed)
      .SetMethod("stop", &WebContents::Stop)
      .SetMethod("controller", &WebContents::Controller)
      .SetMethod("goBack", &WebContents::GoBack)
      .SetMethod("goForward", &WebContents::GoForward)
      .SetMethod("goToOffset", &WebContents::GoToOffset)
      .SetMethod("goToIndex", &WebContents::GoToIndex)
      .SetMethod("canGoBack", &WebContents::CanGoBack)
      .SetMethod("canGoForward", &WebContents::CanGoForward)
      .SetMethod("canGoToOffset", &WebContents::CanGoToOffset)
      .SetMethod("getURLAtIndex", &WebContents::GetURLAtIndex)
      .SetMethod("getTitleAtIndex", &WebContents::GetTitleAtIndex)
      .SetMethod("getEntryCount", &WebContents::GetEntryCount)
      .SetMethod("getCurrentEntryIndex", &WebContents::GetCurrentEntryIndex)
      .SetMethod("getLastCommittedEntryIndex", &WebContents::GetLastCommittedEntryIndex)
      .SetMethod("isInitialBlankNavigation", &WebContents::IsInitialBlankNavigation)
      .SetMethod("setUserAgent", &WebContents::SetUserAgent)
      .SetMethod("getUserAgent", &WebContents::GetUserAgent);
}

void WebContents::LoadURL(const std::string& url_text, const vexbind::Dictionary& options) {
  const GURL url(url_text);
  if (!url.is_valid()) {
    Emit("did-fail-load", int{net::ERR_INVALID_URL}, net::ErrorToShortString(net::ERR_INVALID_URL),
         url_text, true);
    return;
  }

  const content::NavigationController::LoadURLParams params{
      .url = url,
      .referrer = options.Get<GURL>("httpReferrer").value_or(GURL()).GetAsReferrer(),
      .extra_headers = options.Get<std::string>("extraHeaders").value_or(""),
      .should_replace_current_entry = options.Get<bool>("shouldReplaceCurrentEntry") == true,
  };
  if (auto user_agent = options.Get<std::string>("userAgent")) SetUserAgent(std::move(*user_agent));
  Controller()->LoadURLWithParams(params);
}

void WebContents::DownloadURL(const GURL& url, std::optional<bool> prompt) {
  using enum content::DownloadItem::TargetDisposition;
  if (url.is_valid())
    content::DownloadManager::DownloadUrl(page(), url, prompt == true ? kPrompt : kOverwrite);
}

void WebContents::Reload(bool ignore_cache) {
  Controller()->Reload(ignore_cache ? content::ReloadType::kBypassingCache
                                    : content::ReloadType::kNormal);
}

void WebContents::GoToOffset(int offset) { Controller()->GoToOffset(offset); }

void WebContents::GoToIndex(int index) { Controller()->GoToIndex(index); }

bool WebContents::CanGoToOffset(int offset) const { return Controller()->CanGoToOffset(offset); }

GURL WebContents::GetURL() const {
  GURL url = page().GetURL();
  content::BrowserURLHandler::Get().ReverseURLRewrite(url, page().GetBrowserContext());
  return url;
}

GURL WebContents::GetURLAtIndex(int index) const {
  const content::NavigationEntry* const entry = Controller()->GetEntryAtIndex(index);
  return entry ? entry->url : GURL();
}

std::string WebContents::GetTitleAtIndex(int index) const {
  const content::NavigationEntry* const entry = Controller()->GetEntryAtIndex(index);
  return entry ? entry->title : "";
}

int WebContents::GetEntryCount() const { return Controller()->GetEntryCount(); }

int WebContents::GetCurrentEntryIndex() const { return Controller()->GetCurrentEntryIndex(); }

int WebContents::GetLastCommittedEntryIndex() const {
  return Controller()->GetLastCommittedEntryIndex();
}

bool WebContents::IsInitialBlankNavigation() const { return Controller()->IsInitialNavigation(); }

void WebContents::SetUserAgent(std::string user_agent) {
  if (!net::HttpHeaders::IsValidValue(user_agent))
    throw vexbind::TypeError("A user agent cannot contain a line break");
  page().SetUserAgentOverride(std::move(user_agent));
}

}  // namespace ostrel::api
