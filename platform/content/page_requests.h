#pragma once

#include "platform/net/url_request_context.h"

namespace content {

class BrowserContext;

// What the requests of the context's pages carry.
net::URLRequestContext::Identity GetRequestIdentity(BrowserContext& context);

// Makes renderers forget the resources they keep in memory, which they reuse without a request.
void ClearRendererCaches();

}  // namespace content
