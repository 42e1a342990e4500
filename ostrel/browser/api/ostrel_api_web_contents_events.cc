#include <set>

#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "ostrel/browser/idle_memory.h"
#include "ostrel/browser/native_window.h"
#include "ostrel/browser/ostrel_browser_main_parts.h"
#include "ostrel/common/vexbind_converters/content_converter.h"
#include "ostrel/common/vexbind_converters/net_converter.h"
#include "platform/base/strings.h"
#include "platform/content/custom_dictionary.h"
#include "platform/content/resource_response.h"
#include "platform/net/net_errors.h"

namespace ostrel::api {
namespace {

std::string_view SecurityStyleName(content::SecurityState state) {
  switch (state.style) {
    case content::SecurityStyle::kInsecure:
      return state.displayed_mixed_content ? "passive-mixed-content" : "insecure";
    case content::SecurityStyle::kBroken:
      return "broken";
    case content::SecurityStyle::kSecure:
      return "secure";
    case content::SecurityStyle::kUnknown:
      break;
  }
  return "unknown";
}

}  // namespace

void WebContents::RenderViewCreated(int process_id) { Emit("render-view-created", process_id); }

void WebContents::RenderViewReady() { Emit("render-view-ready"); }

void WebContents::RenderViewDeleted(int process_id) { Emit("render-view-deleted", process_id); }

void WebContents::RenderProcessGone() { Emit("crashed"); }

void WebContents::DidStartNavigation(const content::NavigationHandle& navigation) {
  Emit("did-start-navigation", &navigation);
  if (IsDestroyed()) return;
  Emit("load-start", navigation.url(), navigation.is_in_main_frame(), navigation.is_error_page);
}

void WebContents::DidFinishNavigation(const content::NavigationHandle& navigation) {
  Emit("did-finish-navigation", &navigation);
  if (IsDestroyed()) return;

  const bool is_main_frame = navigation.is_in_main_frame();
  if (!navigation.has_committed || navigation.is_error_page) {
    Emit("did-fail-provisional-load", navigation.net_error,
         net::ErrorToShortString(navigation.net_error), navigation.url(), is_main_frame,
         page().GetLastCommittedURL());
  } else if (navigation.is_same_document) {
    Emit("did-navigate-in-page", navigation.url(), is_main_frame);
  } else if (is_main_frame) {
    Emit("did-navigate", navigation.url(), navigation.is_renderer_initiated);
  }
}

void WebContents::NavigationEntryCommitted(const content::LoadCommittedDetails& details) {
  Emit("navigation-entry-commited", details.url, details.is_same_document,
       details.did_replace_entry);
}

void WebContents::DidStartLoading() { Emit("did-start-loading"); }

void WebContents::DidStopLoading() {
  OstrelBrowserMainParts::Get().idle_memory().Schedule();
  Emit("did-stop-loading");
}

void WebContents::DocumentAvailableInMainFrame() { Emit("document-available"); }

void WebContents::DOMContentLoaded(bool is_main_frame) {
  if (is_main_frame) Emit("dom-ready");
}

void WebContents::DocumentOnLoadCompletedInMainFrame() { Emit("document-onload"); }

void WebContents::DidFinishLoad(const GURL& url, bool is_main_frame) {
  if (is_main_frame) Emit("did-finish-load", url);
}

void WebContents::DidFailLoad(const GURL& url, bool is_main_frame, int net_error) {
  Emit("did-fail-load", net_error, net::ErrorToShortString(net_error), url, is_main_frame,
       /*was_ignored_by_handler=*/false);
}

void WebContents::DidGetResourceResponseStart(const content::ResourceResponse& response) {
  Emit("did-get-response-details", response.remote_address.empty(), response.url,
       response.original_url, response.headers.response_code(), response.method, response.referrer,
       response.headers, net::ResourceTypeToString(response.type));
}

void WebContents::DidGetRedirectForResourceRequest(const content::ResourceResponse& response,
                                                   const GURL& new_url) {
  Emit("did-get-redirect-request", response.url, new_url,
       response.type == net::ResourceType::kMainFrame, response.headers.response_code(),
       response.method, response.referrer, response.headers);
}

void WebContents::DidChangeVisibleSecurityState() {
  Emit("security-style-changed", SecurityStyleName(page().GetSecurityState()));
}

void WebContents::TitleWasSet(const std::string& title, bool explicit_set) {
  Emit("page-title-updated", title, explicit_set);
}

void WebContents::DidUpdateFaviconURL(const std::vector<GURL>& candidates) {
  std::set<GURL> urls(candidates.begin(), candidates.end());
  std::erase_if(urls, [](const GURL& url) { return !url.is_valid(); });
  Emit("page-favicon-updated", std::vector(urls.begin(), urls.end()));
}

void WebContents::DidChangeThemeColor(uint32_t color) {
  Emit("did-change-theme-color", base::StringPrintf("#%06X", color));
}

void WebContents::MediaStartedPlaying() { Emit("media-started-playing"); }

void WebContents::MediaStoppedPlaying() { Emit("media-paused"); }

void WebContents::CloseContents() {
  Emit("close");
  if (NativeWindow* const window = owner_window()) window->CloseContents();
}

void WebContents::LoadProgressChanged(double progress) { Emit("load-progress-changed", progress); }

void WebContents::UpdateTargetURL(const GURL& url, gfx::Point pointer) {
  Emit("update-target-url", url, pointer.x, pointer.y);
}

void WebContents::HandleContextMenu(const content::ContextMenuParams& params) {
  content::ContextMenuParams shown = params;
  const content::CustomDictionary* const dictionary =
      content::CustomDictionary::ForContext(web_contents()->GetBrowserContext());
  if (params.is_editable && params.misspelled_word.empty() && !params.selection_text.empty() &&
      dictionary && dictionary->HasWord(params.selection_text))
    shown.properties["customDictionaryWord"] = params.selection_text;
  Emit("context-menu", shown);
}

bool WebContents::ShowRepostFormWarningDialog() { return !Emit("repost-form-warning"); }

void WebContents::RendererUnresponsive() {
  Emit("unresponsive");
  if (NativeWindow* const window = owner_window()) window->RendererUnresponsive();
}

void WebContents::RendererResponsive() {
  Emit("responsive");
  if (NativeWindow* const window = owner_window()) window->RendererResponsive();
}

}  // namespace ostrel::api
