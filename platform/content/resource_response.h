#pragma once

#include <string>

#include "platform/base/gurl.h"
#include "platform/net/http_headers.h"
#include "platform/net/resource_type.h"

namespace content {

// The head of a response to one of a page's requests.
struct ResourceResponse {
  GURL url;
  GURL original_url;  // Before any redirect.
  std::string method;
  GURL referrer;
  net::ResourceType type = net::ResourceType::kOther;
  net::HttpResponseHeaders headers;
  std::string remote_address;  // Empty when it did not come over a socket.
};

}  // namespace content
