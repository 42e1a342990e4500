#pragma once

#include "platform/net/url_request_context.h"

namespace content {

class BrowserContext;
class WebContents;

// What the requests of the context's pages carry.
net::URLRequestContext::Identity GetRequestIdentity(BrowserContext& context);

// Null when no frame made the request, or its page is going.
WebContents* GetRequestingPage(const net::RequestInfo& request);

// Makes renderers forget the resources they keep in memory, which they reuse without a request.
void ClearRendererCaches();

}  // namespace content
