#pragma once

#include "platform/content/resource_dispatcher_host_delegate.h"

namespace ostrel {

// Passes logins to the application, and permitted external URLs to the desktop.
class OstrelResourceDispatcherHostDelegate : public content::ResourceDispatcherHostDelegate {
 public:
  void HandleAuthChallenge(content::WebContents* page, const net::RequestInfo& request,
                           const net::AuthChallengeInfo& challenge,
                           net::AuthCallback done) override;
  void HandleExternalProtocol(const GURL& url, content::WebContents& page) override;
};

}  // namespace ostrel
