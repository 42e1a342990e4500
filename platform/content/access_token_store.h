#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/base/gurl.h"

namespace net {
class URLRequestContext;
}

namespace content {

// Tells the network position source which location services to ask, with which tokens, and
// through which requests.
class AccessTokenStore {
 public:
  using AccessTokenMap = std::map<GURL, std::string>;
  // Without a context, nothing can be asked.
  using LoadAccessTokensCallback =
      std::function<void(const AccessTokenMap& tokens, net::URLRequestContext* context)>;

  virtual ~AccessTokenStore() = default;

  // Answers later, on the calling thread.
  virtual void LoadAccessTokens(LoadAccessTokensCallback done) = 0;
  virtual void SaveAccessToken(const GURL& server_url, const std::string& token) = 0;
};

}  // namespace content
