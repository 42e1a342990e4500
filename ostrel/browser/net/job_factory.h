#pragma once

#include <memory>

#include "platform/net/url_request_job_factory.h"

namespace ostrel {

// A factory with the handlers that every request context starts with.
std::unique_ptr<net::URLRequestJobFactory> CreateJobFactory();

}  // namespace ostrel
