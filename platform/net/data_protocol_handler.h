/*
 * Declares a handler that makes a job for a request, is refused as a redirect target and names no
 * wildcards.
 */
#pragma once

#include "platform/net/protocol_handler.h"

namespace net {

// Serves "data:" URLs.
class DataProtocolHandler : public ProtocolHandler {
 public:
  std::unique_ptr<URLRequestJob> CreateJob(URLRequest& request) const override;
  bool IsSafeRedirectTarget() const override { return false; }
  std::vector<std::string> GetWildcards() const override { return {}; }
};

}  // namespace net
