#pragma once

#include "platform/net/protocol_handler.h"
#include "platform/net/url_request_http_job.h"

namespace ostrel {

// For "http", "https", "ws" and "wss". The engine carries the requests of pages itself.
class HttpProtocolHandler : public net::ProtocolHandler {
 public:
  std::unique_ptr<net::URLRequestJob> CreateJob(net::URLRequest& request) const override {
    return request.url().SchemeIsHTTPOrHTTPS() ? net::CreateHttpJob(request) : nullptr;
  }
  std::vector<std::string> GetWildcards() const override { return {}; }
};

}  // namespace ostrel
