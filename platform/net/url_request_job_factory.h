#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/protocol_handler.h"

namespace net {

// The protocol handlers of one context, by scheme.
class URLRequestJobFactory {
 public:
  // Fails, and keeps what it has, for a scheme that is handled already.
  bool SetProtocolHandler(const std::string& scheme, std::unique_ptr<ProtocolHandler> handler);
  // Fails when the scheme has no handler here.
  bool RemoveProtocolHandler(const std::string& scheme);

  // True as well for the schemes that never leave the engine, like "about" and "blob".
  bool IsHandledProtocol(const std::string& scheme) const;
  bool IsSafeRedirectTarget(const GURL& url) const;

  // Null when the request's scheme has no handler.
  std::unique_ptr<URLRequestJob> CreateJob(URLRequest& request) const;

  // Whether a page's request for `url` may be left to the engine.
  bool EngineCanServe(const GURL& url) const;
  // Matches the URLs for which it may not, with "*" for any text.
  std::vector<std::string> GetWildcards() const;
  // The handled schemes of which the engine knows nothing.
  std::vector<std::string> GetCustomSchemes() const;

 private:
  friend class URLRequestContext;

  std::vector<std::string> GetWildcards(const std::string& scheme) const;

  std::map<std::string, std::unique_ptr<ProtocolHandler>> handlers_;
  base::Task on_change_;
};

}  // namespace net
