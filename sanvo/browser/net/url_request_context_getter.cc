#include "sanvo/browser/net/url_request_context_getter.h"

#include "platform/content/page_requests.h"

namespace sanvo {

net::URLRequestContext& URLRequestContextGetter::GetURLRequestContext() {
  if (!context_) {
    context_ = std::make_unique<net::URLRequestContext>(
        delegate_.CreateNetworkDelegate(), delegate_.CreateURLRequestJobFactory(),
        [this] { return content::GetRequestIdentity(browser_context_); });
  }
  return *context_;
}

}  // namespace sanvo
