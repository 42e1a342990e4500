#pragma once

#include <string>
#include <string_view>

#include "platform/net/url_request_job.h"

namespace net {

// A job whose body is known in full when it responds.
class URLRequestSimpleJob : public URLRequestJob {
 public:
  using URLRequestJob::URLRequestJob;

  void Read() override;

 protected:
  // Answers 200, readable from any origin. `mime_type` and `charset` may be empty.
  void Respond(std::string_view mime_type, std::string_view charset, std::string body);

 private:
  std::string body_;
};

// The headers of a successful response that comes from no server.
HttpResponseHeaders MakeLocalResponseHeaders(std::string_view mime_type, std::string_view charset);

}  // namespace net
