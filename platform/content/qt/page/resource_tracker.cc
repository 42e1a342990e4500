/*
 * Follows a page's network requests through DevTools events and turns them into observer calls and
 * a security state. A request enters the map when it is sent, is updated in place by redirects,
 * and leaves it with its response or failure. The main document's response only records whether it
 * was secure. The navigation event that follows uses up that record to set the style, which later
 * plain HTTP responses can lower.
 */
#include "platform/content/qt/page/resource_tracker.h"

#include "platform/base/strings.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/privileged/sync_replies.h"

namespace content {
namespace {

// Works on its own copy, so a redirect can be reported under the old address while the entry in
// the map moves on to the new one.
ResourceResponse Answered(ResourceResponse request, const base::Value& response) {
  request.headers = ToResponseHeaders(response);
  request.remote_address = TextAt(response, "remoteIPAddress");
  return request;
}

}  // namespace

// Names without a type of their own, such as "Media", end as kOther, which is why ResponseReceived
// looks at the event's own type for that one.
net::ResourceType ToResourceType(std::string_view name, bool is_main_frame) {
  using enum net::ResourceType;
  if (name == "Document") return is_main_frame ? kMainFrame : kSubFrame;
  if (name == "Stylesheet") return kStylesheet;
  if (name == "Script") return kScript;
  if (name == "Image") return kImage;
  if (name == "XHR" || name == "Fetch") return kXhr;
  return kOther;
}

net::HttpResponseHeaders ToResponseHeaders(const base::Value& response) {
  net::HttpResponseHeaders headers(base::Find<int>(response, "status").value_or(0),
                                   TextAt(response, "statusText"));
  for (const auto& header : base::At(response, "headers").items()) {
    // The values of a repeated header come as the lines of one.
    const std::string values = base::As<std::string>(header.value()).value_or("");
    // A "set-cookie" whose text is "a=1\nb=2" is added twice, once for each line.
    for (const std::string& value : base::Split(values, "\n")) headers.Add(header.key(), value);
  }
  return headers;
}

void ResourceTracker::Watch(DevToolsTarget& target) {
  // The handlers hold a bare pointer to this tracker, so it has to outlive their use by the
  // target.
  target.On("Network.requestWillBeSent",
            std::bind_front(&ResourceTracker::RequestWillBeSent, this));
  target.On("Network.responseReceived", std::bind_front(&ResourceTracker::ResponseReceived, this));
  target.On("Network.loadingFailed", std::bind_front(&ResourceTracker::LoadingFailed, this));
  target.On("Page.frameNavigated", [this](const base::Value& event) {
    const base::Value& document = base::At(event, "frame");
    // Navigations of child frames are passed over, as they must not reset the state of the whole
    // page.
    if (TextAt(document, "id") == page_.frames().main_frame().id) MainFrameNavigated(document);
  });
}

const ResourceResponse* ResourceTracker::FindPendingRequest(const GURL& url) const {
  for (const auto& [id, request] : requests_) {
    // The protocol gives a request's address without its fragment, so the one asked for has to
    // lose its own before the two can match.
    if (request.response.url == url.GetWithoutRef()) return &request.response;
  }
  return nullptr;
}

void ResourceTracker::RequestWillBeSent(const base::Value& event) {
  const base::Value& details = base::At(event, "request");
  // Leaving before an entry is made also silences the later events of this request, since their id
  // is then not found.
  if (TextAt(details, "url").starts_with(SyncReplies::kScheme)) return;
  const GURL url = UrlAt(details, "url");
  // A redirect comes under the id of the request it continues, so an existing entry keeps its
  // loader, type and original address.
  const auto [entry, is_new] = requests_.try_emplace(TextAt(event, "requestId"));
  ResourceResponse& request = entry->second.response;

  std::optional<ResourceResponse> redirect;
  if (is_new) {
    entry->second.loader_id = TextAt(event, "loaderId");
    entry->second.is_blockable_mixed_content = TextAt(details, "mixedContentType") == "blockable";
    request.original_url = url;
    request.type = ToResourceType(TextAt(event, "type"),
                                  TextAt(event, "frameId") == page_.frames().main_frame().id);
  } else if (event.contains("redirectResponse")) {
    // Must be taken before the address changes below. When a leads to b, the redirect carries a as
    // its url, and the entry then goes on with b.
    redirect = Answered(request, base::At(event, "redirectResponse"));
  }
  request.url = url;
  request.method = TextAt(details, "method");
  request.referrer = UrlAt(base::At(details, "headers"), "Referer");

  // Told last, so an observer that calls FindPendingRequest for the new address already finds it.
  if (redirect)
    page_.NotifyObservers(&WebContentsObserver::DidGetRedirectForResourceRequest, *redirect, url);
}

void ResourceTracker::ResponseReceived(const base::Value& event) {
  // Taken out before observers hear of it, so the request no longer counts as pending for them.
  auto request = requests_.extract(TextAt(event, "requestId"));
  if (!request) return;
  const base::Value& details = base::At(event, "response");
  const bool ran_insecure_content = request.mapped().is_blockable_mixed_content;
  const ResourceResponse response = Answered(std::move(request.mapped().response), details);

  const bool is_secure = TextAt(details, "securityState") == "secure";
  // The old document is still the current one here, so the result waits for MainFrameNavigated.
  if (response.type == net::ResourceType::kMainFrame) {
    is_next_document_secure_ = is_secure;
  } else if (!is_secure && response.url.SchemeIs("http")) {
    // Anything but images and media breaks a secure page, and also one already lowered by a plain
    // HTTP image. A page that was itself plain HTTP lacks the displayed_mixed_content flag and
    // stays as it is.
    if (response.type != net::ResourceType::kImage && TextAt(event, "type") != "Media") {
      if (security_state_.style == SecurityStyle::kSecure ||
          security_state_.displayed_mixed_content)
        SetSecurityState({SecurityStyle::kBroken});
    } else if (security_state_.style == SecurityStyle::kSecure) {
      SetSecurityState({.style = SecurityStyle::kInsecure, .displayed_mixed_content = true});
    }
  }
  page_.NotifyObservers(&WebContentsObserver::DidGetResourceResponseStart, response);
  if (ran_insecure_content)
    page_.NotifyObservers(&WebContentsObserver::DidRunInsecureContent, response.url);
}

void ResourceTracker::LoadingFailed(const base::Value& event) {
  auto request = requests_.extract(TextAt(event, "requestId"));
  if (request && TextAt(event, "blockedReason") == "mixed-content") {
    page_.NotifyObservers(&WebContentsObserver::DidBlockRunningInsecureContent,
                          request.mapped().response.url);
  }
}

void ResourceTracker::MainFrameNavigated(const base::Value& document) {
  // Requests of earlier documents go, but main frame requests stay whatever their loader, since
  // one may belong to a navigation still under way.
  std::erase_if(requests_, [loader_id = TextAt(document, "loaderId")](const auto& entry) {
    const Request& request = entry.second;
    return request.loader_id != loader_id && request.response.type != net::ResourceType::kMainFrame;
  });

  // Reset at once, so a later navigation that brings no response of its own does not inherit the
  // answer.
  const bool is_secure = std::exchange(is_next_document_secure_, false);
  // The order matters: a failed load can still have an https address, so it is tested first. An
  // https document whose response was not "secure" becomes kBroken.
  const SecurityStyle style = document.contains("unreachableUrl")         ? SecurityStyle::kUnknown
                              : !UrlAt(document, "url").SchemeIs("https") ? SecurityStyle::kInsecure
                              : is_secure                                 ? SecurityStyle::kSecure
                                                                          : SecurityStyle::kBroken;
  SetSecurityState({style});
}

void ResourceTracker::SetSecurityState(SecurityState state) {
  security_state_ = state;
  page_.NotifyObservers(&WebContentsObserver::DidChangeVisibleSecurityState);
}

}  // namespace content
