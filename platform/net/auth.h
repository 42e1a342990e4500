#pragma once

#include <functional>
#include <optional>
#include <string>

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

}  // namespace net
