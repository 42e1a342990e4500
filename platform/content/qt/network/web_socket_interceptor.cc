/*
 * Puts each WebSocket handshake before the network delegate's two hooks and applies the verdicts
 * to Qt's request before interceptRequest returns. A net::URLRequest that is never started stands
 * for the handshake in those calls.
 */
#include "platform/content/qt/network/web_socket_interceptor.h"

#include "platform/content/qt/conversions.h"
#include "platform/net/url_request_context.h"

namespace content {
namespace {

using Verdict = net::NetworkDelegate::Verdict;

// The hook may keep its callback beyond this call, so the verdict lives in shared storage. One
// that comes later is written there but no longer read, and a default Verdict is used instead.
template <typename Hook>
Verdict AskAtOnce(Hook hook, const net::URLRequest& request) {
  const auto first = std::make_shared<std::optional<Verdict>>();
  (request.context().network_delegate().*hook)(request, [first](Verdict verdict) {
    // Only the first verdict counts, even if the hook calls back twice.
    if (!*first) *first = std::move(verdict);
  });
  return first->value_or(Verdict());
}

}  // namespace

void WebSocketInterceptor::interceptRequest(QWebEngineUrlRequestInfo& handshake) {
  if (handshake.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeWebSocket) return;
  net::URLRequest request(context_,
                          {.url = ToGURL(handshake.requestUrl()),
                           .first_party_url = ToGURL(handshake.firstPartyUrl()),
                           .can_wait = false},
                          *this);
  const int result = Review(request, handshake);
  handshake.block(result != net::OK);
  // A refused handshake is finished with its error; an allowed one is abandoned here, since Qt
  // makes the connection itself.
  result == net::OK ? request.Abandon() : request.Finish(result);
}

int WebSocketInterceptor::Review(const net::URLRequest& request,
                                 QWebEngineUrlRequestInfo& handshake) {
  Verdict verdict = AskAtOnce(&net::NetworkDelegate::OnBeforeURLRequest, request);
  if (verdict.result != net::OK) return verdict.result;
  // A redirect to any other scheme is ignored, and the handshake keeps its URL.
  if (verdict.redirect_url.SchemeIsWSOrWSS()) handshake.redirect(ToQUrl(verdict.redirect_url));

  verdict = AskAtOnce(&net::NetworkDelegate::OnBeforeStartTransaction, request);
  if (!verdict.request_headers) return verdict.result;
  for (const auto& [name, value] : verdict.request_headers->lines())
    handshake.setHttpHeader(name.c_str(), value.c_str());
  return net::OK;
}

}  // namespace content
