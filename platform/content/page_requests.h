#pragma once

#include "platform/net/url_request_context.h"

namespace content {

class BrowserContext;
class WebContents;

// What the requests of the context's pages carry.
net::URLRequestContext::Identity GetRequestIdentity(BrowserContext& context);

// Null when no frame made the request, or its page is going.
WebContents* GetRequestingPage(const net::RequestInfo& request);
// The URL of the document in the frame that made the request, as the embedder spells it; empty
// when no frame did.
GURL GetRequestingFrameURL(const net::RequestInfo& request);

// Makes renderers forget the resources they keep in memory, which they reuse without a request.
void ClearRendererCaches();

}  // namespace content
