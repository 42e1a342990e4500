/*
 * Builds the context on the first call and returns that same object on later ones, so the switches
 * and the delegate are consulted once.
 */
#include "sanvo/browser/net/url_request_context_getter.h"

#include "platform/content/page_requests.h"
#include "sanvo/browser/net/connection_switches.h"

namespace sanvo {

net::URLRequestContext& URLRequestContextGetter::GetURLRequestContext() {
  if (!context_) {
    auto settings = CreateConnectionSettings(base::CommandLine::ForCurrentProcess());
    settings->ssl_config = delegate_.GetSSLConfig();
    // The callback holds a bare `this`, which works because the getter owns the context.
    context_ = std::make_unique<net::URLRequestContext>(
        delegate_.CreateNetworkDelegate(), delegate_.CreateURLRequestJobFactory(),
        std::move(settings), [this] { return content::GetRequestIdentity(browser_context_); });
  }
  return *context_;
}

}  // namespace sanvo
