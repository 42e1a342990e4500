/*
 * Joins the extensions' webRequest listeners and the application's own listeners on one request
 * path. The stages that can steer a request go through RunBlockingStage, which parks the stage's
 * callback in pending_ while WebRequestRouter gathers answers, then runs the inherited stage and
 * merges the two verdicts. The remaining stages call the inherited method and then Notify, which
 * waits for no one. OnCompleted clears what a request left in pending_, so an answer that comes
 * later finds nothing to resume.
 */
#include "halvek/browser/extensions/ostrel_extensions_network_delegate.h"

#include "platform/net/url_request.h"

namespace extensions {
namespace {

using Verdict = net::NetworkDelegate::Verdict;

template <typename Headers>
Headers ReadHeaders(const base::Value& list, Headers headers) {
  // Entries without a string name and a string value are skipped, so three entries with one
  // malformed yield two headers.
  for (const base::Value& line : list) {
    const auto name = base::Find<std::string>(line, "name");
    const auto value = base::Find<std::string>(line, "value");
    if (name && value) headers.Add(*name, *value);
  }
  return headers;
}

}  // namespace

OstrelExtensionsNetworkDelegate::OstrelExtensionsNetworkDelegate(content::BrowserContext& context)
    : context_(context) {
  // The router is never destroyed, so the destructor has to take this observer off again.
  WebRequestRouter::Get().AddObserver(this);
  UpdateInterests();
}

OstrelExtensionsNetworkDelegate::~OstrelExtensionsNetworkDelegate() {
  WebRequestRouter::Get().RemoveObserver(this);
}

net::NetworkDelegate::Interests OstrelExtensionsNetworkDelegate::ExtraInterests() const {
  WebRequestRouter& router = WebRequestRouter::Get();
  using enum Event;
  const auto has = [&](Event event) { return router.HasListeners(context_, event); };
  // One listener is enough to turn on its group: a lone onSendHeaders listener asks for requests
  // and leaves responses off.
  return {.requests = has(kBeforeRequest) || has(kBeforeSendHeaders) || has(kSendHeaders),
          .responses = has(kHeadersReceived) || has(kBeforeRedirect) || has(kResponseStarted) ||
                       has(kCompleted) || has(kErrorOccurred)};
}

// The extensions' answer may come after the request has gone, and is then dropped. When they let
// the request pass, the application's listener decides on it as they left it.
void OstrelExtensionsNetworkDelegate::RunBlockingStage(Event event, const net::URLRequest& request,
                                                       VerdictCallback done,
                                                       RuntimeStep runtime_step) {
  WebRequestRouter& router = WebRequestRouter::Get();
  // Without listeners the stage runs at once with an empty answer, and pending_ stays untouched.
  if (!router.HasListeners(context_, event)) return runtime_step(request, {}, std::move(done));
  const uint64_t id = request.identifier();
  // Stored before Dispatch, which calls back before it returns when no listener has to be waited
  // for; the callback would otherwise find no entry and the stage would never go on.
  pending_[id] = {&request, std::move(done)};
  router.Dispatch(context_, event, request, base::DictionaryValue(),
                  lifetime_.Guard([this, id, runtime_step = std::move(runtime_step)](
                                      WebRequestRouter::Response response) {
                    const auto found = pending_.find(id);
                    if (found == pending_.end()) return;
                    // Moved out and erased before anything is called, since the callbacks may
                    // bring the request to its next stage, which stores a new entry under the same
                    // id.
                    Pending pending = std::move(found->second);
                    pending_.erase(found);
                    if (response.cancel)
                      return pending.done({.result = net::ERR_BLOCKED_BY_CLIENT});
                    runtime_step(*pending.request, response, std::move(pending.done));
                  }));
}

void OstrelExtensionsNetworkDelegate::OnBeforeURLRequest(const net::URLRequest& request,
                                                         VerdictCallback done) {
  RunBlockingStage(
      Event::kBeforeRequest, request, std::move(done),
      [this](const net::URLRequest& request, const auto& extensions, VerdictCallback done) {
        OstrelNetworkDelegate::OnBeforeURLRequest(
            request, [done, redirect = extensions.redirect_url](Verdict verdict) {
              // The extensions' redirect only fills a gap: if they say A and the application says
              // B, B stays, and a failing verdict passes on unchanged.
              if (verdict.result == net::OK && verdict.redirect_url.is_empty())
                verdict.redirect_url = redirect;
              done(std::move(verdict));
            });
      });
}

void OstrelExtensionsNetworkDelegate::OnBeforeStartTransaction(const net::URLRequest& request,
                                                               VerdictCallback done) {
  RunBlockingStage(
      Event::kBeforeSendHeaders, request, std::move(done),
      [this](const net::URLRequest& request, const auto& extensions, VerdictCallback done) {
        std::optional<net::HttpRequestHeaders> headers;
        // No list leaves the optional unset, while an empty list sets it to an empty header set,
        // which still counts as a replacement.
        if (extensions.request_headers)
          headers = ReadHeaders(*extensions.request_headers, net::HttpRequestHeaders());
        OstrelNetworkDelegate::OnBeforeStartTransaction(request, [done, headers](Verdict verdict) {
          if (verdict.result == net::OK && !verdict.request_headers)
            verdict.request_headers = headers;
          done(std::move(verdict));
        });
      });
}

// The application's replacement of the response headers is the one that stays.
void OstrelExtensionsNetworkDelegate::OnHeadersReceived(const net::URLRequest& request,
                                                        VerdictCallback done) {
  RunBlockingStage(
      Event::kHeadersReceived, request, std::move(done),
      [this](const net::URLRequest& request, const auto& extensions, VerdictCallback done) {
        std::optional<net::HttpResponseHeaders> headers;
        if (extensions.response_headers && request.response().headers) {
          // The list carries header lines alone, so the new headers start from the status line of
          // the response at hand.
          headers =
              ReadHeaders(*extensions.response_headers,
                          net::HttpResponseHeaders(request.response().headers->GetStatusLine()));
        }
        OstrelNetworkDelegate::OnHeadersReceived(
            request, [done, headers, redirect = extensions.redirect_url](Verdict verdict) {
              if (verdict.result == net::OK && !verdict.response_headers)
                verdict.response_headers = headers;
              // Headers and redirect are settled apart, so the application's headers can go with
              // the extensions' redirect.
              if (verdict.result == net::OK && verdict.redirect_url.is_empty())
                verdict.redirect_url = redirect;
              done(std::move(verdict));
            });
      });
}

void OstrelExtensionsNetworkDelegate::Notify(Event event, const net::URLRequest& request,
                                             base::Value extra) {
  WebRequestRouter& router = WebRequestRouter::Get();
  if (!router.HasListeners(context_, event)) return;
  // Dispatch merges this into each listener's details, which takes a dictionary, not null.
  if (extra.is_null()) extra = base::DictionaryValue();
  router.Dispatch(context_, event, request, std::move(extra), nullptr);
}

void OstrelExtensionsNetworkDelegate::OnStartTransaction(const net::URLRequest& request) {
  OstrelNetworkDelegate::OnStartTransaction(request);
  Notify(Event::kSendHeaders, request);
}

void OstrelExtensionsNetworkDelegate::OnBeforeRedirect(const net::URLRequest& request,
                                                       const GURL& new_location) {
  OstrelNetworkDelegate::OnBeforeRedirect(request, new_location);
  Notify(Event::kBeforeRedirect, request, {{"redirectUrl", new_location.spec()}});
}

void OstrelExtensionsNetworkDelegate::OnResponseStarted(const net::URLRequest& request) {
  OstrelNetworkDelegate::OnResponseStarted(request);
  Notify(Event::kResponseStarted, request);
}

void OstrelExtensionsNetworkDelegate::OnCompleted(const net::URLRequest& request, int result) {
  // Goes first, because the entry holds a bare pointer to a request that is now ending.
  pending_.erase(request.identifier());
  OstrelNetworkDelegate::OnCompleted(request, result);
  const net::ResponseInfo& response = request.response();
  // Missing headers count as an error even with a result of OK. A redirect response that ended
  // with OK, such as a 302, is told as neither error nor completion.
  if (result != net::OK || !response.headers) {
    Notify(Event::kErrorOccurred, request,
           {{"error", net::ErrorToString(result)}, {"fromCache", response.was_cached}});
  } else if (!response.headers->HasRedirectCode()) {
    Notify(Event::kCompleted, request);
  }
}

}  // namespace extensions
