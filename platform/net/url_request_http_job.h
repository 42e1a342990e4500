#pragma once

#include <memory>

#include "platform/net/url_request_job.h"

namespace net {

// Speaks HTTP for a request that the engine does not carry, with the cookies and the user agent of
// the request's context.
std::unique_ptr<URLRequestJob> CreateHttpJob(URLRequest& request);

}  // namespace net
