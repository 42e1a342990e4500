#pragma once

#include "platform/base/gurl.h"
#include "platform/net/auth.h"
#include "platform/net/request_info.h"

namespace content {

class WebContents;

// Steps in where loading something takes more than the engine can decide.
class ResourceDispatcherHostDelegate {
 public:
  virtual ~ResourceDispatcherHostDelegate() = default;

  // A server or proxy asks for credentials. `page` is null for a request that no page made. Only
  // the first answer counts, and only while the request waits.
  virtual void HandleAuthChallenge(WebContents* page, const net::RequestInfo& request,
                                   const net::AuthChallengeInfo& challenge,
                                   net::AuthCallback done) = 0;

  // A frame wanted to go to a URL whose scheme nothing here serves.
  virtual void HandleExternalProtocol(const GURL& url, WebContents& page) = 0;
};

// Until this is called every challenge is refused unasked, because being able to ask costs each
// request a short wait.
void AllowLogins();

}  // namespace content
