#pragma once

#include <functional>

#include "platform/base/gurl.h"

namespace content {

class WebContents;

// Lets the documents of `page` read the responses of the URLs that `allowed` accepts, whatever the
// servers say about sharing them: they are answered as if the server shared them with the asker.
// Preflights of such requests are answered without troubling the server.
void AllowCrossOriginReads(WebContents& page, std::function<bool(const GURL& url)> allowed);

}  // namespace content
