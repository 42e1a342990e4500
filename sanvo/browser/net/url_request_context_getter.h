#pragma once

#include <memory>

#include "platform/content/browser_context.h"
#include "platform/net/url_request_context.h"

namespace sanvo {

// Builds the request context of a browser context when it is first asked for.
class URLRequestContextGetter {
 public:
  // Supplies the pieces that are the embedder's to choose.
  class Delegate {
   public:
    virtual std::unique_ptr<net::NetworkDelegate> CreateNetworkDelegate() = 0;
    virtual std::unique_ptr<net::URLRequestJobFactory> CreateURLRequestJobFactory() = 0;
    virtual net::SSLConfig GetSSLConfig() const = 0;

   protected:
    ~Delegate() = default;
  };

  URLRequestContextGetter(content::BrowserContext& browser_context, Delegate& delegate)
      : browser_context_(browser_context), delegate_(delegate) {}

  net::URLRequestContext& GetURLRequestContext();

 private:
  content::BrowserContext& browser_context_;
  Delegate& delegate_;
  std::unique_ptr<net::URLRequestContext> context_;
};

}  // namespace sanvo
