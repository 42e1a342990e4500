#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/protocol_handler.h"

namespace net {

// Whether URLs can have the scheme, and the engine knows nothing of it.
bool IsCustomScheme(const std::string& scheme);

// The protocol handlers of one context, by scheme.
class URLRequestJobFactory {
 public:
  using Handlers = std::map<std::string, std::unique_ptr<ProtocolHandler>>;

  // Fails, and keeps what it has, for a scheme that is handled already.
  bool SetProtocolHandler(const std::string& scheme, std::unique_ptr<ProtocolHandler> handler);
  // Fails when the scheme has no handler here.
  bool RemoveProtocolHandler(const std::string& scheme);
  // These get the requests of their schemes in place of the handlers, without counting as such.
  void SetInterceptors(Handlers interceptors);

  // True as well for the schemes that never leave the engine, like "about" and "blob".
  bool IsHandledProtocol(const std::string& scheme) const;
  bool IsSafeRedirectTarget(const GURL& url) const;

  // Null when the request's scheme has no handler.
  std::unique_ptr<URLRequestJob> CreateJob(URLRequest& request) const;

  // Whether a page's request for `url` may be left to the engine.
  bool EngineCanServe(const GURL& url) const;
  // Matches the URLs for which it may not, with "*" for any text.
  std::vector<std::string> GetWildcards() const;
  // Those with a handler or an interceptor.
  std::vector<std::string> GetCustomSchemes() const;

 private:
  friend class URLRequestContext;

  const ProtocolHandler* FindHandler(const std::string& scheme) const;
  std::vector<std::string> GetWildcards(const std::string& scheme) const;

  Handlers handlers_;
  Handlers interceptors_;
  base::Task on_change_;
};

}  // namespace net
