#pragma once

#include "chromium_src/chrome/browser/custom_handlers/protocol_handler_registry.h"
#include "platform/base/callback_list.h"
#include "platform/net/url_request_job_factory.h"

// Keeps a job factory redirecting the schemes that web sites handle to those sites.
class JobInterceptorFactory {
 public:
  JobInterceptorFactory(ProtocolHandlerRegistry& registry, net::URLRequestJobFactory& job_factory);

 private:
  base::Subscription subscription_;
};
