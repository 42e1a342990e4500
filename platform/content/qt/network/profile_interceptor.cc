/*
 * Decides, request by request, whether a load of a Qt profile is blocked, changed or left alone.
 * WebSocket handshakes are put to the context's network delegate through a net::URLRequest that is
 * never started; main frame documents are checked against a short list of refusals. RefuseDocument
 * adds to that list, RefusedPageGone shortens an entry's life, and a matching request or the
 * passing of time removes it. Update sweeps the list and sets or unsets the interceptor, so a
 * change to either use has to lead to a call of it.
 */
#include "platform/content/qt/network/profile_interceptor.h"

#include <QTimer>
#include <algorithm>

#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/net/url_request_context.h"

namespace content {
namespace {

using Verdict = net::NetworkDelegate::Verdict;

// Pages refused at once are few, however many a script asks for.
constexpr size_t kMaxRefusals = 16;

template <typename Hook>
Verdict AskAtOnce(Hook hook, const net::URLRequest& request) {
  // Shared with the callback, because a delegate may keep that and answer after this function has
  // returned. Such a late verdict lands here unread, and a second one is dropped.
  const auto first = std::make_shared<std::optional<Verdict>>();
  (request.context().network_delegate().*hook)(request, [first](Verdict verdict) {
    if (!*first) *first = std::move(verdict);
  });
  return first->value_or(Verdict());
}

}  // namespace

ProfileInterceptor::ProfileInterceptor(EngineProfile& profile, net::URLRequestContext& context)
    : profile_(profile), context_(context) {}

ProfileInterceptor::~ProfileInterceptor() {
  if (installed_) profile_.qt_profile().setUrlRequestInterceptor(nullptr);
}

void ProfileInterceptor::ReviewWebSockets(bool review) {
  reviews_web_sockets_ = review;
  Update();
}

void ProfileInterceptor::RefuseDocument(const GURL& url, const GURL& opener) {
  if (refusals_.size() == kMaxRefusals) refusals_.pop_front();
  refusals_.push_back({ToQUrl(url).adjusted(QUrl::RemoveFragment), opener.GetOrigin(),
                       std::chrono::steady_clock::now() + kMaxRefusalTime});
  QTimer::singleShot(kMaxRefusalTime, this, [this] { Update(); });
  Update();
}

void ProfileInterceptor::RefusedPageGone(const GURL& url, const GURL& opener) {
  const auto until = std::chrono::steady_clock::now() + kRefusalTime;
  const QUrl document = ToQUrl(url).adjusted(QUrl::RemoveFragment);
  // This only ever brings the end nearer. A page gone 5 s after its refusal leaves the entry until
  // 6 s instead of 30 s; one gone after 29.5 s finds nothing to shorten, and the entry still ends
  // at 30 s.
  const auto refusal = std::ranges::find_if(refusals_, [&](const Refusal& refusal) {
    return refusal.url == document && refusal.opener_origin == opener.GetOrigin() &&
           refusal.until > until;
  });
  if (refusal == refusals_.end()) return;
  refusal->until = until;
  QTimer::singleShot(kRefusalTime, this, [this] { Update(); });
}

void ProfileInterceptor::interceptRequest(QWebEngineUrlRequestInfo& request) {
  if (request.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeWebSocket) {
    if (reviews_web_sockets_) InterceptHandshake(request);
    return;
  }
  if (TakeRefusal(request)) request.block(true);
}

void ProfileInterceptor::InterceptHandshake(QWebEngineUrlRequestInfo& handshake) {
  net::URLRequest request(context_,
                          {.url = ToGURL(handshake.requestUrl()),
                           .first_party_url = ToGURL(handshake.firstPartyUrl()),
                           .can_wait = false},
                          *this);
  const int result = Review(request, handshake);
  handshake.block(result != net::OK);
  result == net::OK ? request.Abandon() : request.Finish(result);
}

int ProfileInterceptor::Review(const net::URLRequest& request,
                               QWebEngineUrlRequestInfo& handshake) {
  Verdict verdict = AskAtOnce(&net::NetworkDelegate::OnBeforeURLRequest, request);
  if (verdict.result != net::OK) return verdict.result;
  // A redirect to any other scheme is ignored, and the handshake keeps its address.
  if (verdict.redirect_url.SchemeIsWSOrWSS()) handshake.redirect(ToQUrl(verdict.redirect_url));

  verdict = AskAtOnce(&net::NetworkDelegate::OnBeforeStartTransaction, request);
  if (!verdict.request_headers) return verdict.result;
  for (const auto& [name, value] : verdict.request_headers->lines())
    handshake.setHttpHeader(name.c_str(), value.c_str());
  return net::OK;
}

// Each refusal fails one request at most: another page may well go to the same address later.
bool ProfileInterceptor::TakeRefusal(const QWebEngineUrlRequestInfo& request) {
  if (request.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame) return false;
  const auto now = std::chrono::steady_clock::now();
  const QUrl url = request.requestUrl().adjusted(QUrl::RemoveFragment);
  const GURL initiator = ToGURL(request.initiator()).GetOrigin();
  const auto refusal = std::ranges::find_if(refusals_, [&](const Refusal& refusal) {
    // An expired entry may stay listed until the next Update, so the time is checked here too.
    return refusal.until > now && refusal.url == url && refusal.opener_origin == initiator;
  });
  if (refusal == refusals_.end()) return false;
  refusals_.erase(refusal);
  // Update may take this interceptor off the profile, so it waits for the event loop rather than
  // run inside the engine's call to interceptRequest.
  QTimer::singleShot(0, this, [this] { Update(); });
  return true;
}

void ProfileInterceptor::Update() {
  const auto now = std::chrono::steady_clock::now();
  std::erase_if(refusals_, [&](const Refusal& refusal) { return refusal.until <= now; });
  const bool wanted = reviews_web_sockets_ || !refusals_.empty();
  // Qt is told only when the need changes: a second refusal while one is pending ends here.
  if (std::exchange(installed_, wanted) == wanted) return;
  profile_.qt_profile().setUrlRequestInterceptor(wanted ? this : nullptr);
}

}  // namespace content
