#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// One way to reach a host: through a proxy, or directly.
struct ProxyServer {
  enum class Scheme { kDirect, kHttp, kHttps, kSocks4, kSocks5 };

  // Reads "[scheme://]host[:port]" or "direct://".
  static std::optional<ProxyServer> FromUri(std::string_view uri, Scheme default_scheme);

  bool is_direct() const { return scheme == Scheme::kDirect; }
  std::string ToUri() const;

  bool operator==(const ProxyServer&) const = default;

  Scheme scheme = Scheme::kDirect;
  std::string host;  // An IPv6 address has its brackets.
  int port = 0;
};

// In the order of preference.
using ProxyList = std::vector<ProxyServer>;

// The form in which PAC scripts answer: "PROXY host:8080;DIRECT". Entries that cannot be read are
// left out, and where none is left the connection is direct.
ProxyList ProxyListFromPacString(std::string_view text);
std::string ToPacString(const ProxyList& proxies);

}  // namespace net
