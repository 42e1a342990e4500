#include "platform/net/url_request.h"

#include "platform/base/strings.h"
#include "platform/net/url_request_context.h"
#include "platform/net/url_request_job.h"

namespace net {
namespace {

uint64_t NextIdentifier() {
  static uint64_t last = 0;
  return ++last;
}

RequestInfo Redirected(RequestInfo info, int response_code, const GURL& location) {
  const bool becomes_get =
      response_code == 303 ? info.method != "HEAD" : response_code <= 302 && info.method == "POST";
  if (becomes_get) {
    info.method = "GET";
    info.upload.clear();
    info.headers.Remove("Content-Type");
  }
  if (location.GetOrigin() != info.url.GetOrigin()) {
    for (const char* name : {"Authorization", "Host"}) info.headers.Remove(name);
  }
  if (info.url.SchemeIsCryptographic() && !location.SchemeIsCryptographic()) info.referrer.clear();
  // The next hop gets its own cookies.
  info.headers.Remove("Cookie");
  info.headers.Remove("Referer");
  info.url = location;
  return info;
}

// What the network delegate gave one server is not for the next.
void UndoChanges(const HttpRequestHeaders& before, const HttpRequestHeaders& after,
                 HttpRequestHeaders& next) {
  for (const auto& [name, value] : after.lines()) {
    const std::optional<std::string> original = before.Get(name);
    if (original == value || next.Get(name) != value) continue;
    // The original of these two was for that server as well.
    const bool is_private =
        base::EqualsIgnoringCase(name, "Cookie") || base::EqualsIgnoringCase(name, "Referer");
    next.Remove(name);
    if (original && !is_private) next.Add(name, *original);
  }
}

}  // namespace

HttpResponseHeaders MakeInternalRedirect(const GURL& location) {
  HttpResponseHeaders headers(307, "Internal Redirect");
  headers.Set("Location", location.spec());
  return headers;
}

std::unique_ptr<URLRequestJob> URLRequest::Delegate::CreateEngineJob(URLRequest&) {
  return nullptr;
}

URLRequest::URLRequest(URLRequestContext& context, RequestInfo info, Delegate& delegate)
    : context_(&context),
      delegate_(&delegate),
      identifier_(NextIdentifier()),
      info_(std::move(info)) {
  context.requests_.insert(this);
}

URLRequest::~URLRequest() { Finish(ERR_ABORTED); }

void URLRequest::Start() {
  if (!context_) return;
  context_->network_delegate().OnBeforeURLRequest(
      *this, Await([this](Verdict verdict) { StartJob(verdict.redirect_url); }));
}

void URLRequest::FollowRedirect(RequestInfo next) {
  if (!context_) return;
  hop_.Invalidate();
  job_.reset();
  if (transaction_headers_) UndoChanges(*transaction_headers_, info_.headers, next.headers);
  info_ = std::move(next);
  response_ = {};
  transaction_headers_.reset();
  Start();
}

bool URLRequest::TakeRedirectFrom(const URLRequest& relaying) {
  redirects_left_ = relaying.redirects_left_ - 1;
  return redirects_left_ >= 0;
}

void URLRequest::RestartJob() {
  if (!context_) return;
  hop_.Invalidate();
  job_.reset();
  response_ = {};
  transaction_headers_.reset();
  StartJob(GURL());
}

void URLRequest::Read() {
  if (job_) job_->Read();
}

void URLRequest::Finish(int result) {
  if (!context_) return;
  context_->network_delegate().OnCompleted(*this, result);
  Abandon();
  Post([this, result] { delegate_->OnCompleted(*this, result); });
}

void URLRequest::Abandon() {
  hop_.Invalidate();
  job_.reset();
  if (context_) std::exchange(context_, nullptr)->requests_.erase(this);
}

void URLRequest::Post(base::Task step) { base::UiThread().PostTask(hop_.Guard(std::move(step))); }

NetworkDelegate::VerdictCallback URLRequest::Await(std::function<void(Verdict)> step) {
  auto waiting = std::make_shared<decltype(step)>(std::move(step));
  return hop_.Guard([this, waiting](Verdict verdict) {
    if (!*waiting) return;
    Post([this, step = std::exchange(*waiting, nullptr), verdict = std::move(verdict)]() mutable {
      verdict.result == OK ? step(std::move(verdict)) : Finish(verdict.result);
    });
  });
}

void URLRequest::StartJob(const GURL& redirect_url) {
  if (!redirect_url.is_empty()) {
    response_.headers = MakeInternalRedirect(redirect_url);
    return Redirect(redirect_url);
  }
  const URLRequestJobFactory& factory = context_->job_factory();
  if (factory.EngineCanServe(url())) job_ = delegate_->CreateEngineJob(*this);
  if (!job_) job_ = factory.CreateJob(*this);
  job_ ? job_->Start() : Finish(ERR_UNKNOWN_URL_SCHEME);
}

void URLRequest::StartTransaction(HttpRequestHeaders headers, base::Task send) {
  transaction_headers_ = headers;
  info_.headers = std::move(headers);
  const auto approved = [this, send](Verdict verdict) {
    if (verdict.request_headers) info_.headers = std::move(*verdict.request_headers);
    // These follow from the body; a wrong one would run into the connection's next request.
    for (const char* name : {"Content-Length", "Transfer-Encoding"}) info_.headers.Remove(name);
    const auto released = Await([this, send](Verdict) {
      context_->network_delegate().OnStartTransaction(*this);
      send();
    });
    const auto& gate = context_->hooks().secure_gate;
    if (!gate || !url().SchemeIsCryptographic()) return released({});
    gate(*this, [released](int result) { released({.result = result}); });
  };
  context_->network_delegate().OnBeforeStartTransaction(*this, Await(approved));
}

void URLRequest::ReceiveHeaders(HttpResponseHeaders headers) {
  response_.headers = std::move(headers);
  const auto approved = Await([this](Verdict verdict) {
    if (verdict.response_headers) response_.headers = std::move(verdict.response_headers);
    allowed_redirect_ = std::move(verdict.redirect_url);
    job_->AcceptResponse();
  });
  if (!transaction_headers_) return approved({});
  context_->network_delegate().OnHeadersReceived(*this, approved);
}

void URLRequest::DeliverResponse() {
  if (const std::optional<std::string> target = response_.headers->GetRedirectLocation()) {
    const GURL location = url().Resolve(*target);
    if (location != allowed_redirect_ && !context_->job_factory().IsSafeRedirectTarget(location))
      return Finish(ERR_UNSAFE_REDIRECT);
    return Redirect(location);
  }
  context_->network_delegate().OnResponseStarted(*this);
  delegate_->OnResponseStarted(*this);
}

void URLRequest::Redirect(const GURL& location) {
  if (!location.is_valid()) return Finish(ERR_INVALID_REDIRECT);
  if (redirects_left_-- == 0) return Finish(ERR_TOO_MANY_REDIRECTS);
  context_->network_delegate().OnBeforeRedirect(*this, location);
  delegate_->OnReceivedRedirect(*this,
                                Redirected(info_, response_.headers->response_code(), location));
}

}  // namespace net
