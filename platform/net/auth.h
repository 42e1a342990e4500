#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/http_headers.h"

namespace net {

// A server's or proxy's demand for credentials.
struct AuthChallengeInfo {
  bool is_proxy = false;
  std::string scheme;  // "basic", "digest" and so on.
  std::string host;
  int port = 0;
  std::string realm;
};

struct AuthCredentials {
  std::string username;
  std::string password;
};

// Without credentials, the request completes with the server's refusal.
using AuthCallback = std::function<void(std::optional<AuthCredentials>)>;

// The scheme and realm of the first challenge in a WWW-Authenticate or Proxy-Authenticate value.
// Host and port are left for the caller.
AuthChallengeInfo ParseAuthChallenge(std::string_view value, bool is_proxy);

// The challenge of a 401 or 407 response; none for any other response, or one that names no scheme.
std::optional<AuthChallengeInfo> ReadAuthChallenge(const HttpResponseHeaders& headers);

}  // namespace net
