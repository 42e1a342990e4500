#include "ostrel/browser/net/url_request_fetch_job.h"

#include <algorithm>

#include "ostrel/browser/net/job_factory.h"
#include "platform/base/strings.h"
#include "sanvo/browser/net/connection_switches.h"

namespace ostrel {
namespace {

std::string TextOr(const base::Value& answer, std::string_view key, const std::string& fallback) {
  const std::string text = base::Find<std::string>(answer, key).value_or("");
  return text.empty() ? fallback : text;
}

// No listeners, no custom protocols, no cookies.
std::unique_ptr<net::URLRequestContext> CreateBlankContext() {
  return std::make_unique<net::URLRequestContext>(
      std::make_unique<net::NetworkDelegate>(), CreateJobFactory(),
      sanvo::CreateConnectionSettings(base::CommandLine::ForCurrentProcess()),
      [] { return net::URLRequestContext::Identity(); });
}

}  // namespace

std::string ToFetchMethod(std::string_view name) {
  constexpr std::string_view kMethods[] = {"POST", "HEAD", "DELETE", "PUT", "PATCH"};
  const std::string method = base::ToUpperAscii(name);
  return std::ranges::count(kMethods, method) ? method : "GET";
}

void URLRequestFetchJob::StartWithAnswer(const base::Value& answer) {
  if (!answer.is_object()) return NotifyDone(net::ERR_NOT_IMPLEMENTED);
  net::RequestInfo info = DescribeFetch(answer);
  if (!info.url.is_valid()) return NotifyDone(net::ERR_INVALID_URL);

  if (answer.contains("session") && answer["session"].is_null())
    own_context_ = CreateBlankContext();
  net::URLRequest::Delegate& delegate = *this;
  auto fetch = std::make_unique<net::URLRequest>(own_context_ ? *own_context_ : request().context(),
                                                 std::move(info), delegate);
  // Else a handler that relays to its own scheme would nest requests without end.
  if (!fetch->TakeRedirectFrom(request())) {
    fetch->Abandon();
    return NotifyDone(net::ERR_TOO_MANY_REDIRECTS);
  }
  fetch_ = std::move(fetch);
  fetch_->Start();
}

net::RequestInfo URLRequestFetchJob::DescribeFetch(const base::Value& answer) const {
  const net::RequestInfo& original = request().info();
  net::RequestInfo info{
      .url = GURL(TextOr(answer, "url", "")),
      .method = ToFetchMethod(TextOr(answer, "method", original.method)),
      .referrer = TextOr(answer, "referrer", original.referrer),
      .headers = original.headers,
  };
  // These belong to the original's URL.
  info.headers.Remove("Cookie");
  info.headers.Remove("Referer");

  const base::Value& upload = base::At(answer, "uploadData");
  if (info.method == "POST" && upload.is_object()) {
    info.headers.Set("Content-Type", TextOr(upload, "contentType", ""));
    info.upload = {TextOr(upload, "data", "")};
  }
  return info;
}

void URLRequestFetchJob::Read() { fetch_->Read(); }

void URLRequestFetchJob::OnResponseStarted(net::URLRequest& fetch) {
  NotifyHeadersComplete(*fetch.response().headers);
}

void URLRequestFetchJob::OnDataRead(net::URLRequest&, std::string bytes) {
  NotifyData(std::move(bytes));
}

void URLRequestFetchJob::OnCompleted(net::URLRequest&, int result) { NotifyDone(result); }

}  // namespace ostrel
