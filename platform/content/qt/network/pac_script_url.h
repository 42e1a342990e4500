#pragma once

#include <string>

namespace net {
class ProxyService;
}

namespace content {

// A new address under which the engine finds the PAC script of a ProxyService, for as long as this
// object lives. Left to itself, the engine would load neither a file nor a long address, and would
// go directly when a mandatory script cannot be had.
//
// No port is opened: no machine has the host, and a connection to it is diverted to a local socket.
class PacScriptUrl {
 public:
  static constexpr char kHost[] = "192.0.2.254";

  explicit PacScriptUrl(net::ProxyService& service);
  PacScriptUrl(const PacScriptUrl&) = delete;
  ~PacScriptUrl();

  std::string spec() const { return "http://" + (kHost + path_); }

 private:
  const std::string path_;  // Secret, as pages can reach the host too.
};

}  // namespace content
