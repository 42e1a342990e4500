#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/net/url_request_job.h"

namespace net {

// Makes the jobs for one URL scheme.
class ProtocolHandler {
 public:
  virtual ~ProtocolHandler() = default;

  virtual std::unique_ptr<URLRequestJob> CreateJob(URLRequest& request) const = 0;

  // Whether a server may redirect to this scheme.
  virtual bool IsSafeRedirectTarget() const { return true; }

  // The URLs that need this handler even when a page asks, as what follows the scheme's colon, with
  // "*" for any text. The engine serves the others itself, which is faster.
  virtual std::vector<std::string> GetWildcards() const { return {"*"}; }
};

}  // namespace net
