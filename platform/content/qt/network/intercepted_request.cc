#include "platform/content/qt/network/intercepted_request.h"

#include "platform/base/strings.h"
#include "platform/base/url_util.h"
#include "platform/content/browser_context.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/network/scheme_handler.h"
#include "platform/content/qt/privileged/privileged_url.h"
#include "platform/net/auth.h"
#include "platform/net/url_request_context.h"

namespace content {
namespace {

// Beyond this a body is streamed, where that is possible.
constexpr size_t kLargeBodySize = 4 * 1024 * 1024;

EngineJob::Progress ProgressOf(const RequestOwner& owner, const base::Value& paused) {
  // Of what renderers do not ask for themselves, as "process.number", only navigations are
  // followed to their end. A beacon is meant to outlast the page that would report it.
  const std::string type = TextAt(paused, "resourceType");
  const std::string network_id = TextAt(paused, "networkId");
  const bool is_reported = owner.is_watched && !network_id.empty() && type != "Ping" &&
                           (type == "Document" || network_id.find('.') != std::string::npos);
  return is_reported ? EngineJob::Progress::kReported : EngineJob::Progress::kUnreported;
}

}  // namespace

InterceptedRequest::InterceptedRequest(RequestOwner owner, const base::Value& paused,
                                       RequestPause pause, base::Task done)
    : owner_(std::move(owner)),
      progress_(ProgressOf(owner_, paused)),
      done_(std::move(done)),
      pause_(std::move(pause)),
      request_(new net::URLRequest(owner_.profile->context().GetRequestContext(),
                                   owner_.DescribeRequest(paused), *this)) {
  engine_headers_ = request_->info().headers;
  request_->Start();
}

void InterceptedRequest::OnPausedAgain(const base::Value& params, RequestPause& pause) {
  pause_ = std::move(pause);
  EngineJob* const job = engine_job();
  if (IsResponsePause(params)) {
    if (!job) return pause_.Fail(net::ERR_ABORTED);
    if (!WasLoginSkipped(params)) return job->OnResponsePaused(params);
    // Our own job asks, and its response takes the place of this one.
    has_left_engine_ = true;
    return request_->RestartJob();
  }

  net::RequestInfo next = owner_.DescribeRequest(params);
  // A body from files and blobs was read for the first hop only.
  if (next.upload.empty() && next.method == request_->info().method)
    next.upload = request_->info().upload;
  engine_headers_ = next.headers;
  // The engine also starts a request over without a redirect, for instance after a cache miss.
  const bool is_ahead = !std::exchange(awaits_engine_hop_, false) && job &&
                        job->has_passed_response() &&
                        request_->response().headers->GetRedirectLocation();
  if (!is_ahead) return request_->FollowRedirect(std::move(next));
  engine_next_hop_ = std::move(next);
  job->OnRedirectFollowed();
}

// The engine asks nobody about the credentials for a shared or service worker's request.
bool InterceptedRequest::WasLoginSkipped(const base::Value& paused) const {
  return !was_login_asked_ && request_->url().SchemeIsHTTPOrHTTPS() &&
         request_->context().hooks().auth_required &&
         net::ReadAuthChallenge(ReadPausedResponse(paused));
}

void InterceptedRequest::OnRawResponse(const base::Value& params) {
  if (EngineJob* const job = engine_job()) job->OnRawResponse(params);
}

void InterceptedRequest::OnResponseTaken(const base::Value& response) {
  if (EngineJob* const job = engine_job()) job->OnResponseTaken(response);
}

void InterceptedRequest::OnEnded(int result) {
  if (!is_reported()) return;
  if (result == net::OK && !request_->response().headers) {
    // Nobody asked for the response, so nobody waits to hear of its end.
    request_->Abandon();
    return End();
  }
  EngineJob* const job = engine_job();
  job ? job->OnEnded(result) : request_->Finish(result);
}

std::unique_ptr<net::URLRequestJob> InterceptedRequest::CreateEngineJob(net::URLRequest& request) {
  if (has_left_engine_) return nullptr;
  auto job =
      std::make_unique<EngineJob>(request, *owner_.profile, pause_, progress_, engine_headers_);
  engine_job_ = job->GetWeakPtr();
  return job;
}

void InterceptedRequest::OnReceivedRedirect(net::URLRequest& request, net::RequestInfo next) {
  if (engine_next_hop_) return request.FollowRedirect(*std::exchange(engine_next_hop_, {}));

  // The engine will not redirect a web page to these, so their contents take the resource's place.
  // Not a document's, which would get the wrong origin.
  if (!engine_job() && !next.is_for_document())
    has_left_engine_ |= next.url.SchemeIs("data") || next.url.SchemeIsFile();
  if (has_left_engine_) return request.FollowRedirect(std::move(next));

  awaits_engine_hop_ = true;
  if (!engine_job()) RedirectEngine(next.url);
}

void InterceptedRequest::RedirectEngine(const GURL& location) {
  net::HttpResponseHeaders headers = *request_->response().headers;
  headers.Set("Location", ToEngineUrl(location.spec()));
  // The page's right to the response is for the new location to decide.
  if (const auto origin = request_->info().headers.Get("Origin")) {
    headers.Set("Access-Control-Allow-Origin", *origin);
    headers.Set("Access-Control-Allow-Credentials", "true");
  }
  pause_.Fulfill(headers, "");
}

void InterceptedRequest::OnResponseStarted(net::URLRequest& request) {
  if (engine_job() || has_left_engine_) return request.Read();
  if (request.response().headers->GetMimeType() == "text/event-stream" && TryToStream()) return;
  request.job().GetBodyAsFile([this](const auto& file) { ServeFile(file); });
}

void InterceptedRequest::ServeFile(const std::optional<std::filesystem::path>& file) {
  if (!file) return request_->Read();
  pause_.ContinueRequest(RequestPause::Response::kLetPass, nullptr, base::FilePathToFileURL(*file));
  request_->Finish(net::OK);
}

void InterceptedRequest::OnDataRead(net::URLRequest& request, std::string bytes) {
  body_ += bytes;
  if (body_.size() > kLargeBodySize && TryToStream()) return;
  body_.size() > RequestPause::kMaxBodySize ? request.Finish(net::ERR_FILE_TOO_BIG)
                                            : request.Read();
}

// The protocol takes a body only in one piece. Qt's handlers can stream, at the price of the status
// and the headers.
bool InterceptedRequest::TryToStream() {
  SchemeHandler& scheme_handler = *owner_.profile->GetUserData<SchemeHandler>();
  if (has_left_engine_ || !scheme_handler.Serves(request_->url())) return false;
  scheme_handler.TakeOver(std::move(request_), std::move(body_));
  pause_.ContinueRequest(RequestPause::Response::kLetPass);
  End();
  return true;
}

void InterceptedRequest::OnCompleted(net::URLRequest& request, int result) {
  if (pause_.is_held()) {
    if (result == net::OK && request.response().headers) {
      pause_.Fulfill(*request.response().headers, body_);
    } else {
      ReportExactError(request.info(), result);
      pause_.Fail(result);
    }
  }
  End();
}

}  // namespace content
