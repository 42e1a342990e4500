/*
 * Holds the webRequest listeners of every context in one process-wide list and carries request
 * events to them. Dispatch picks the listeners that may see a request, sends each a message, and,
 * if some of them block, keeps the caller's callback in blocked_ under a fresh id. Reply merges
 * the answers that come back with that id, and Finish hands the result to the callback once no
 * context is waited for or one cancels. ContextGone removes a context from both lists, so that a
 * request does not wait for a page that has ended.
 */
#include "halvek/browser/extensions/web_request_router.h"

#include <algorithm>
#include <chrono>

#include "chromium_src/chrome/browser/sessions/tab_id_helper.h"
#include "halvek/browser/extensions/ostrel_extension_system.h"
#include "halvek/browser/halvek_browser_context.h"
#include "platform/content/page_requests.h"
#include "platform/content/web_contents.h"
#include "platform/net/url_request.h"

namespace extensions {
namespace {

// AddListener looks up the event here by name, so an event missing from the table cannot be
// listened to.
constexpr std::pair<WebRequestRouter::Event, std::string_view> kEventNames[] = {
    {WebRequestRouter::Event::kBeforeRequest, "onBeforeRequest"},
    {WebRequestRouter::Event::kBeforeSendHeaders, "onBeforeSendHeaders"},
    {WebRequestRouter::Event::kSendHeaders, "onSendHeaders"},
    {WebRequestRouter::Event::kHeadersReceived, "onHeadersReceived"},
    {WebRequestRouter::Event::kBeforeRedirect, "onBeforeRedirect"},
    {WebRequestRouter::Event::kResponseStarted, "onResponseStarted"},
    {WebRequestRouter::Event::kCompleted, "onCompleted"},
    {WebRequestRouter::Event::kErrorOccurred, "onErrorOccurred"},
};

bool CanBlock(WebRequestRouter::Event event) {
  using enum WebRequestRouter::Event;
  // These are the events that RunBlockingStage sends; for the others a listener's blocking flag
  // has no effect.
  return event == kBeforeRequest || event == kBeforeSendHeaders || event == kHeadersReceived;
}

// The names are compared with the types in a listener's filter, so they have to match what
// extensions write there.
std::string_view TypeName(net::ResourceType type) {
  switch (type) {
    case net::ResourceType::kMainFrame:
      return "main_frame";
    case net::ResourceType::kSubFrame:
      return "sub_frame";
    case net::ResourceType::kStylesheet:
      return "stylesheet";
    case net::ResourceType::kScript:
      return "script";
    case net::ResourceType::kImage:
      return "image";
    case net::ResourceType::kObject:
      return "object";
    case net::ResourceType::kXhr:
      return "xmlhttprequest";
    case net::ResourceType::kOther:
      break;
  }
  return "other";
}

content::BrowserContext& BaseOf(content::BrowserContext& context) {
  return halvek::HalvekBrowserContext::FromBrowserContext(context).GetOriginalProfile();
}

base::Value HeaderList(const net::HttpHeaders& headers) {
  // A list, not a dictionary, keeps repeated names: two Set-Cookie lines become two entries.
  base::Value list = base::Value::array();
  for (const auto& [name, value] : headers.lines())
    list.push_back({{"name", name}, {"value", value}});
  return list;
}

base::Value Details(const net::URLRequest& request, WebRequestRouter::Event event) {
  const std::chrono::duration<double, std::milli> now =
      std::chrono::system_clock::now().time_since_epoch();
  const net::RequestInfo& info = request.info();
  // frameId is 0 for a main frame and -1 for anything else; timeStamp is in milliseconds since the
  // Unix epoch, with a fraction.
  base::Value details = {{"requestId", std::to_string(request.identifier())},
                         {"url", request.url().spec()},
                         {"method", info.method},
                         {"frameId", info.resource_type == net::ResourceType::kMainFrame ? 0 : -1},
                         {"parentFrameId", -1},
                         {"tabId", TabIdHelper::IdForTab(content::GetRequestingPage(info))},
                         {"type", TypeName(info.resource_type)},
                         {"timeStamp", now.count()}};
  if (const GURL frame = content::GetRequestingFrameURL(info); frame.is_valid())
    details["initiator"] = frame.GetOrigin().spec();
  using enum WebRequestRouter::Event;
  // onErrorOccurred is not among them, so an error carries no status code even if headers had
  // come.
  const bool has_response = event == kHeadersReceived || event == kBeforeRedirect ||
                            event == kResponseStarted || event == kCompleted;
  if (has_response && request.response().headers) {
    details["statusCode"] = request.response().headers->response_code();
    details["statusLine"] = request.response().headers->GetStatusLine();
    details["fromCache"] = request.response().was_cached;
    if (!request.response().remote_address.empty())
      details["ip"] = request.response().remote_address;
  }
  return details;
}

}  // namespace

WebRequestRouter& WebRequestRouter::Get() {
  static auto& router = *new WebRequestRouter;
  return router;
}

bool WebRequestRouter::HasListeners(content::BrowserContext& context, Event event,
                                    bool blocking) const {
  content::BrowserContext& base = BaseOf(context);
  // URL and type filters are not looked at, so after a true answer Dispatch may still find no
  // listener that matches.
  return std::ranges::any_of(listeners_, [&](const Listener& listener) {
    return listener.base == &base && listener.event == event && (!blocking || listener.blocking);
  });
}

// Never what a privileged page asks for, nor another extension's requests or files; and only
// with permission for the host, and for the context's twin off the record.
bool WebRequestRouter::MaySee(const Listener& listener, const net::URLRequest& request,
                              content::BrowserContext& context) const {
  if (listener.base != &BaseOf(context)) return false;
  const InfoMap::Entry* const entry =
      OstrelExtensionSystem::Get(context).info_map().Find(listener.extension_id);
  if (!entry || (context.IsOffTheRecord() && !entry->incognito_enabled)) return false;

  const GURL frame = content::GetRequestingFrameURL(request.info());
  if (frame.SchemeIs("chrome")) return false;
  const auto is_other_extension = [&](const GURL& url) {
    // For a listener of extension "aaa", extension URLs with host "bbb" are refused and those with
    // host "aaa" pass.
    return url.SchemeIs(kExtensionScheme) && url.host() != listener.extension_id;
  };
  if (is_other_extension(frame) || is_other_extension(request.url())) return false;
  const GURL& url = request.url();
  // Its own files need no host permission; those of other extensions were refused above.
  if (!url.SchemeIs(kExtensionScheme) && !entry->extension->HasHostPermission(url)) return false;

  const auto matches = [&](const URLPattern& pattern) { return pattern.MatchesURL(url); };
  if (!std::ranges::any_of(listener.urls, matches)) return false;
  const std::string_view type = TypeName(request.info().resource_type);
  // No types means every type, whereas an empty list of URL patterns matches nothing.
  return listener.types.empty() || std::ranges::find(listener.types, type) != listener.types.end();
}

void WebRequestRouter::Dispatch(content::BrowserContext& context, Event event,
                                const net::URLRequest& request, base::Value extra, Done done) {
  // Built once and copied for each listener, as the headers they asked for differ.
  const base::Value common = Details(request, event);
  const int blocking_id = ++last_blocking_id_;
  Blocked blocked{.done = std::move(done)};
  std::vector<std::pair<std::shared_ptr<content::ExtensionContext>, base::Value>> messages;
  for (const Listener& listener : listeners_) {
    // The lock keeps the context alive until its message is sent; a context already destroyed is
    // skipped.
    const auto target = listener.context.lock();
    if (!target || listener.event != event || !MaySee(listener, request, context)) continue;
    base::Value details = common;
    details.update(extra);
    if (listener.wants_request_headers)
      details["requestHeaders"] = HeaderList(request.info().headers);
    if (listener.wants_response_headers && request.response().headers)
      details["responseHeaders"] = HeaderList(*request.response().headers);
    base::Value message = {
        {"type", "webRequest"}, {"listenerId", listener.id}, {"details", details}};
    if (listener.blocking && CanBlock(event)) {
      message["blockingId"] = blocking_id;
      blocked.waiting.push_back(target.get());
    }
    messages.emplace_back(target, std::move(message));
  }
  const bool waits = !blocked.waiting.empty();
  // Stored before the first Send, so that a reply finds its entry. The messages were gathered
  // beforehand so that listeners_ is not being walked while they go out.
  if (waits) blocked_[blocking_id] = std::move(blocked);
  for (const auto& [target, message] : messages) target->Send(message);
  // With no one to wait for, the callback runs before Dispatch returns, so callers must have their
  // state ready. waits is tested first because blocked has been moved from when it is true.
  if (!waits && blocked.done) blocked.done({});
}

void WebRequestRouter::AddListener(const std::shared_ptr<content::ExtensionContext>& context,
                                   const base::Value& args) {
  // args holds the event name, the filter, the flags and the listener's id, in that order; a
  // malformed call is ignored without an answer.
  if (!args.is_array() || args.size() < 4) return;
  const auto name = base::As<std::string>(args[0]);
  const auto found = std::ranges::find(kEventNames, name.value_or(""),
                                       [](const auto& entry) { return entry.second; });
  const auto id = base::As<int>(args[3]);
  if (found == std::end(kEventNames) || !id) return;

  Listener listener{.context = context,
                    .context_key = context.get(),
                    .base = &BaseOf(context->page().GetBrowserContext()),
                    .extension_id = context->extension_id(),
                    .event = found->first,
                    .id = *id};
  for (const base::Value& text : base::At(args[1], "urls")) {
    // Patterns that do not parse are dropped; if none is left, the listener is not added.
    if (auto pattern = text.is_string() ? URLPattern::Parse(text.get<std::string>()) : std::nullopt)
      listener.urls.push_back(std::move(*pattern));
  }
  for (const base::Value& type : base::At(args[1], "types")) {
    if (type.is_string()) listener.types.push_back(type.get<std::string>());
  }
  const auto has = [&](std::string_view flag) {
    return args[2].is_array() && std::ranges::find(args[2], base::Value(flag)) != args[2].end();
  };
  const auto extension =
      ExtensionRegistry::Get(context->page().GetBrowserContext())
          .GetExtensionById(context->extension_id(), ExtensionRegistry::kEnabled);
  // Without the webRequestBlocking permission the listener can still be added, but its messages
  // carry no blockingId and nothing waits for it.
  listener.blocking =
      has("blocking") && extension && extension->permissions.contains("webRequestBlocking");
  listener.wants_request_headers = has("requestHeaders");
  listener.wants_response_headers = has("responseHeaders");
  if (listener.urls.empty() || !extension || !extension->permissions.contains("webRequest")) return;
  listeners_.push_back(std::move(listener));
  Changed();
}

void WebRequestRouter::RemoveListener(content::ExtensionContext& context, int listener_id) {
  // The id is matched only within its context, so two contexts may use the same number.
  if (std::erase_if(listeners_, [&](const Listener& listener) {
        return listener.context_key == &context && listener.id == listener_id;
      })) {
    Changed();
  }
}

// The first to cancel ends it; the first redirect and the first headers are the ones taken.
void WebRequestRouter::Reply(content::ExtensionContext& context, int blocking_id,
                             const base::Value& answer) {
  const auto found = blocked_.find(blocking_id);
  // Answers that come after a cancel, or from a context that is not waited for, end here.
  if (found == blocked_.end() || !std::erase(found->second.waiting, &context)) return;
  Response& response = found->second.response;
  if (base::Find<bool>(answer, "cancel") == true) {
    response.cancel = true;
    // Finish erases the entry that response refers to, so nothing may use it afterwards.
    return Finish(blocking_id);
  }
  // First means first to reply. An invalid URL does not take the place: if one context sends a bad
  // redirect and the next a valid one, the valid one is used.
  if (const auto redirect = base::Find<std::string>(answer, "redirectUrl");
      redirect && response.redirect_url.is_empty() && GURL(*redirect).is_valid()) {
    response.redirect_url = GURL(*redirect);
  }
  if (const base::Value& headers = base::At(answer, "requestHeaders");
      headers.is_array() && !response.request_headers) {
    response.request_headers = headers;
  }
  if (const base::Value& headers = base::At(answer, "responseHeaders");
      headers.is_array() && !response.response_headers) {
    response.response_headers = headers;
  }
  if (found->second.waiting.empty()) Finish(blocking_id);
}

void WebRequestRouter::Finish(int blocking_id) {
  const auto found = blocked_.find(blocking_id);
  if (found == blocked_.end()) return;
  // Taken out of blocked_ before the call, since done may lead to a new Dispatch that changes the
  // map.
  Blocked blocked = std::move(found->second);
  blocked_.erase(found);
  if (blocked.done) blocked.done(std::move(blocked.response));
}

void WebRequestRouter::ContextGone(content::ExtensionContext& context) {
  if (std::erase_if(listeners_, [&](const Listener& l) { return l.context_key == &context; }))
    Changed();
  // Ids are gathered first because Finish erases from blocked_ and would break the loop. A request
  // waiting for contexts A and B still waits when A goes; once B goes too, it proceeds with the
  // answers it has.
  std::vector<int> finished;
  for (auto& [id, blocked] : blocked_) {
    if (std::erase(blocked.waiting, &context) && blocked.waiting.empty()) finished.push_back(id);
  }
  for (const int id : finished) Finish(id);
}

}  // namespace extensions
