#include "platform/net/url_request_simple_job.h"

namespace net {

void URLRequestSimpleJob::Read() {
  body_.empty() ? NotifyDone(OK) : NotifyData(std::exchange(body_, {}));
}

void URLRequestSimpleJob::Respond(std::string_view mime_type, std::string_view charset,
                                  std::string body) {
  body_ = std::move(body);
  NotifyHeadersComplete(MakeLocalResponseHeaders(mime_type, charset));
}

HttpResponseHeaders MakeLocalResponseHeaders(std::string_view mime_type, std::string_view charset) {
  HttpResponseHeaders headers;
  headers.Set("Access-Control-Allow-Origin", "*");
  if (mime_type.empty()) return headers;
  std::string type(mime_type);
  if (!charset.empty()) type.append("; charset=").append(charset);
  headers.Set("Content-Type", type);
  return headers;
}

}  // namespace net
