/*
 * Takes one request through the engine's pauses, first as a request and then as a response.
 * Start() runs StartTransaction() for HTTP and HTTPS, and Send() lets the request go on and
 * decides whether to hold its response. A held one reaches OnResponsePaused(), and
 * AcceptResponse() passes it on as it came, with new headers, or made anew. If progress_ is
 * kUnreported, the job takes the remaining steps itself instead of waiting for events.
 */
#include "platform/content/qt/engine_job.h"

#include "platform/base/strings.h"
#include "platform/content/qt/conversions.h"
#include "platform/net/url_request_context.h"

namespace content {
namespace {

net::HttpResponseHeaders ReadResponseHeaders(const base::Value& params) {
  net::HttpResponseHeaders headers(base::Find<int>(params, "responseStatusCode").value_or(200),
                                   TextAt(params, "responseStatusText"));
  for (const base::Value& entry : base::At(params, "responseHeaders"))
    headers.Add(TextAt(entry, "name"), TextAt(entry, "value"));
  return headers;
}

// The engine reads these of a document before it lets us change anything.
std::vector<net::HttpHeaders::Line> GetEarlyHeaders(const net::HttpResponseHeaders& headers) {
  std::vector<net::HttpHeaders::Line> lines;
  for (const std::string_view early :
       {"Content-Security-Policy", "Content-Security-Policy-Report-Only", "Content-Type",
        "Cross-Origin-Embedder-Policy", "Cross-Origin-Opener-Policy", "X-Frame-Options"}) {
    // Lines come out in the order and spelling of the list above, so a header that only changed
    // case, or its place among other names, makes no difference to a comparison.
    for (const auto& [name, value] : headers.lines()) {
      if (base::EqualsIgnoringCase(name, early)) lines.push_back({std::string(early), value});
    }
  }
  return lines;
}

}  // namespace

void EngineJob::Start() {
  const net::HttpRequestHeaders& headers = request().info().headers;
  if (!request().url().SchemeIsHTTPOrHTTPS()) return Send(headers);
  // The lambda copies the headers before the transaction starts, so that Send() can tell whether
  // they were changed meanwhile.
  StartTransaction(headers, [this, headers] { Send(headers); });
}

void EngineJob::Send(const net::HttpRequestHeaders& original_headers) {
  const net::URLRequestContext& context = request().context();
  const net::RequestInfo& info = request().info();
  // With kUnreported the pause is how the job learns of a response or an error, so it is asked for
  // even if nobody else wants the response.
  const bool wants_response = context.network_delegate().interests().responses ||
                              (context.hooks().document_response && info.is_for_document()) ||
                              progress_ == Progress::kUnreported;
  pause_.ContinueRequest(
      wants_response ? RequestPause::Response::kHold : RequestPause::Response::kLetPass,
      info.headers == original_headers ? nullptr : &info.headers);
}

void EngineJob::OnResponsePaused(const base::Value& params) {
  if (const auto reason = base::Find<std::string>(params, "responseErrorReason")) {
    // The page gets the exact error, and so do we if the engine reports progress.
    pause_.ContinueResponse();
    if (progress_ == Progress::kUnreported) NotifyDone(ErrorFromReason(*reason));
    return;
  }
  received_headers_ = ReadResponseHeaders(params);
  NotifyHeadersComplete(received_headers_);
}

void EngineJob::AcceptResponse() {
  const net::HttpResponseHeaders& headers = *request().response().headers;
  const auto& observer = request().context().hooks().document_response;
  if (observer && request().info().is_for_document()) observer(request());

  // The branches go from the least intervention to the most. If a 302 was turned into a 200, or a
  // 200 into a 302, the second one answers with an empty body.
  if (headers == received_headers_) {
    pause_.ContinueResponse();
  } else if (headers.HasRedirectCode() || received_headers_.HasRedirectCode()) {
    pause_.Fulfill(headers, "");
  } else if (!NeedsNewResponse()) {
    pause_.ContinueResponse(&headers);
  } else {
    // The body comes later, so this returns before the DidPassResponse() below, and the callback
    // calls it after Fulfill(). A body of exactly kMaxBodySize still passes.
    return pause_.GetResponseBody(lifetime_.Guard([this](std::optional<std::string> body) {
      if (!body) return NotifyDone(net::ERR_FAILED);
      if (body->size() > RequestPause::kMaxBodySize) return NotifyDone(net::ERR_FILE_TOO_BIG);
      pause_.Fulfill(*request().response().headers, *body);
      DidPassResponse();
    }));
  }
  DidPassResponse();
}

// A new response cannot stream, so it is made only for a document that would miss the change.
bool EngineJob::NeedsNewResponse() const {
  const net::HttpResponseHeaders& headers = *request().response().headers;
  const std::string type = headers.GetMimeType();
  const bool is_shown =
      (type == "text/html" || type == "text/plain" || type.ends_with("xml") ||
       type == "application/json") &&
      !base::ToLowerAscii(headers.Get("Content-Disposition").value_or("")).starts_with("attach");
  // A Content-Security-Policy added to a text/html document gives true. The same header on a PDF,
  // or a changed Set-Cookie alone, gives false, and the new headers go out with
  // ContinueResponse().
  return request().info().is_for_document() && is_shown &&
         GetEarlyHeaders(headers) != GetEarlyHeaders(received_headers_);
}

void EngineJob::DidPassResponse() {
  state_ = State::kResponsePassed;
  if (progress_ == Progress::kUnreported) OnResponseTaken(nullptr);
}

void EngineJob::OnResponseTaken(const base::Value& response) {
  // Lets acceptance be reported once at most, and not before the response was passed on.
  if (state_ != State::kResponsePassed) return;
  state_ = State::kResponseTaken;
  SetResponseSource(TextAt(response, "remoteIPAddress"), IsTrueAt(response, "fromDiskCache"));
  NotifyResponseAccepted();
}

void EngineJob::Read() {
  // The body is not seen in this mode, so the first read ends the job as a success.
  if (progress_ == Progress::kUnreported) NotifyDone(net::OK);
}

void EngineJob::OnEnded(int result) {
  // If the response was passed on but never reported as taken, it is accepted now, so that
  // acceptance still comes before the end. Otherwise this does nothing.
  OnResponseTaken(nullptr);
  NotifyDone(result);
}

}  // namespace content
