#pragma once

#include "ostrel/browser/net/url_request_asar_job.h"
#include "platform/net/protocol_handler.h"

namespace ostrel {

// For "file" URLs, inside archives and outside.
class AsarProtocolHandler : public net::ProtocolHandler {
 public:
  std::unique_ptr<net::URLRequestJob> CreateJob(net::URLRequest& request) const override {
    return std::make_unique<URLRequestAsarJob>(request);
  }
  bool IsSafeRedirectTarget() const override { return false; }
  // The engine can read plain files, but would list a folder, whose URL it ends with a slash, and
  // would not unpack a compressed image.
  std::vector<std::string> GetWildcards() const override {
    return {"*.asar/*", "*.ASAR/*", "*/", "*/?*", "*.svgz*", "*.SVGZ*"};
  }
};

}  // namespace ostrel
