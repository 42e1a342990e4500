#pragma once

#include <functional>

#include "platform/base/gurl.h"

namespace content {

class WebContents;

// Lets the documents of `page` read the responses of the URLs that `allowed` accepts for the
// document that asks, whatever the servers say about sharing them: they are answered as if the
// server shared them with the asker. Preflights of such requests are answered without troubling
// the server. A later call replaces the earlier one.
using CrossOriginFilter = std::function<bool(const GURL& url, const GURL& document_url)>;
void AllowCrossOriginReads(WebContents& page, CrossOriginFilter allowed);

}  // namespace content
