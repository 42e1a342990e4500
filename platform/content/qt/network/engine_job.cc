#include "platform/content/qt/network/engine_job.h"

#include "platform/base/strings.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/network/cookie_suppressor.h"
#include "platform/net/url_request_context.h"

namespace content {
namespace {

constexpr std::string_view kSetCookie = "Set-Cookie";
constexpr std::chrono::milliseconds kReportPatience{500};

// The engine reads these of a document before it lets us change anything.
std::vector<net::HttpHeaders::Line> GetEarlyHeaders(const net::HttpResponseHeaders& headers) {
  std::vector<net::HttpHeaders::Line> lines;
  for (const std::string_view early :
       {"Content-Security-Policy", "Content-Security-Policy-Report-Only", "Content-Type",
        "Cross-Origin-Embedder-Policy", "Cross-Origin-Opener-Policy", "X-Frame-Options"}) {
    for (const auto& [name, value] : headers.lines()) {
      if (base::EqualsIgnoringCase(name, early)) lines.push_back({std::string(early), value});
    }
  }
  return lines;
}

bool IsText(std::string_view mime_type) {
  return mime_type == "text/html" || mime_type == "text/plain" || mime_type.ends_with("xml") ||
         mime_type.ends_with("json");
}

// For the response to a navigation.
bool IsDownload(const net::HttpResponseHeaders& headers) {
  const std::string type = headers.GetMimeType();
  return base::ToLowerAscii(headers.Get("Content-Disposition").value_or(""))
             .starts_with("attach") ||
         (type.starts_with("application/") && !IsText(type));
}

}  // namespace

void EngineJob::Start() {
  const net::HttpRequestHeaders& headers = request().info().headers;
  if (!request().url().SchemeIsHTTPOrHTTPS()) return Send(headers);
  StartTransaction(headers, [this, headers] { Send(headers); });
}

void EngineJob::Send(const net::HttpRequestHeaders& original_headers) {
  const net::URLRequestContext& context = request().context();
  const net::RequestInfo& info = request().info();
  const bool has_own_cookies = info.headers.Get("Cookie") != original_headers.Get("Cookie");
  if (has_own_cookies) cookie_suppression_ = CookieSuppressor::Suppress(profile_, info.url);
  const bool wants_response = has_own_cookies || context.network_delegate().interests().responses ||
                              (context.hooks().document_response && info.is_for_document()) ||
                              progress_ == Progress::kUnreported;
  const auto response =
      wants_response ? RequestPause::Response::kHold : RequestPause::Response::kLetPass;
  if (info.headers == engine_headers_) return pause_.ContinueRequest(response);

  // The engine adds the session's cookies itself; ours it would take along to wherever it is
  // redirected.
  net::HttpRequestHeaders headers = info.headers;
  if (!has_own_cookies) headers.Remove("Cookie");
  // After a redirect it drops no header, unless a URL makes it start over.
  const bool drops_header = std::ranges::any_of(
      engine_headers_.lines(), [&](const auto& line) { return !info.headers.Get(line.name); });
  pause_.ContinueRequest(response, &headers, drops_header ? info.url : GURL());
}

// The paused response lacks its Set-Cookie lines.
void EngineJob::OnRawResponse(const base::Value& params) {
  received_cookies_.emplace();
  for (const auto& [name, values] : base::At(params, "headers").items()) {
    if (base::EqualsIgnoringCase(name, kSetCookie))
      received_cookies_ = base::SplitList(base::As<std::string>(values).value_or(""), "\n");
  }
}

void EngineJob::OnResponsePaused(const base::Value& params) {
  cookie_suppression_.reset();
  if (const auto reason = base::Find<std::string>(params, "responseErrorReason")) {
    // The page gets the exact error, and so do we if the engine reports progress.
    pause_.ContinueResponse();
    if (progress_ == Progress::kUnreported) NotifyDone(ErrorFromReason(*reason));
    return;
  }
  received_headers_ = ReadPausedResponse(params);
  if (received_cookies_ || !request().url().SchemeIsHTTPOrHTTPS()) return ShowResponse();
  // The raw response comes first, if at all, but by another way.
  Engine::Get().AfterRoundTrip(lifetime_.Guard([this] { ShowResponse(); }));
}

void EngineJob::ShowResponse() {
  net::HttpResponseHeaders headers = received_headers_;
  for (const std::string& cookie : received_cookies_.value_or(std::vector<std::string>()))
    headers.Add(kSetCookie, cookie);
  NotifyHeadersComplete(std::move(headers));
}

void EngineJob::AcceptResponse() {
  const net::HttpResponseHeaders headers = GetHeadersForPage();
  const auto& observer = request().context().hooks().document_response;
  if (observer && request().info().is_for_document()) observer(request());

  if (headers == received_headers_) {
    pause_.ContinueResponse();
  } else if (headers.HasRedirectCode() || received_headers_.HasRedirectCode()) {
    pause_.Fulfill(headers, "");
  } else if (!NeedsNewResponse()) {
    pause_.ContinueResponse(&headers);
  } else {
    return pause_.GetResponseBody(lifetime_.Guard([this](std::optional<std::string> body) {
      if (!body) return NotifyDone(net::ERR_FAILED);
      if (body->size() > RequestPause::kMaxBodySize) return NotifyDone(net::ERR_FILE_TOO_BIG);
      pause_.Fulfill(GetHeadersForPage(), *body);
      DidPassResponse();
    }));
  }
  DidPassResponse();
}

// The cookies are stored already, and are not for the page to see.
net::HttpResponseHeaders EngineJob::GetHeadersForPage() const {
  net::HttpResponseHeaders headers = *request().response().headers;
  headers.Remove(kSetCookie);
  return headers;
}

// A new response cannot stream, so it is made only for a document that would miss the change.
bool EngineJob::NeedsNewResponse() const {
  const net::HttpResponseHeaders& headers = *request().response().headers;
  return request().info().is_for_document() && !IsDownload(headers) &&
         IsText(headers.GetMimeType()) &&
         GetEarlyHeaders(headers) != GetEarlyHeaders(received_headers_);
}

void EngineJob::DidPassResponse() {
  state_ = State::kResponsePassed;
  if (progress_ == Progress::kUnreported) OnResponseTaken(nullptr);
}

void EngineJob::OnResponseTaken(const base::Value& response) {
  if (state_ != State::kResponsePassed) return;
  state_ = State::kResponseTaken;
  SetResponseSource(TextAt(response, "remoteIPAddress"), IsTrueAt(response, "fromDiskCache"));
  NotifyResponseAccepted();
}

// The next hop has overtaken the renderer's report, which says where the redirect came from.
void EngineJob::OnRedirectFollowed() {
  report_deadline_.emplace().Start(kReportPatience, [this] { OnResponseTaken(nullptr); });
}

void EngineJob::Read() {
  if (progress_ == Progress::kUnreported) NotifyDone(net::OK);
}

void EngineJob::OnEnded(int result) {
  // The engine aborts a navigation whose response is good but nothing to show.
  if (result == net::ERR_ABORTED && has_passed_response() && request().info().is_for_document()) {
    const net::HttpResponseHeaders& headers = *request().response().headers;
    if (headers.response_code() == 204 || IsDownload(headers)) result = net::OK;
  }
  // It puts its own page in the place of an error's empty body.
  if (result == net::ERR_HTTP_RESPONSE_CODE_FAILURE && has_passed_response()) result = net::OK;
  OnResponseTaken(nullptr);
  NotifyDone(result);
}

}  // namespace content
