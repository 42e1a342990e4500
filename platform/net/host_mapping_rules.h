#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace net {

struct HostPortPair {
  std::string ToString() const { return host + ':' + std::to_string(port); }
  bool operator==(const HostPortPair&) const = default;

  std::string host;  // An IPv6 address has its brackets.
  int port = 0;
};

// Sends connections elsewhere: "MAP *.test 127.0.0.1:8080, EXCLUDE real.test". The first mapping
// that fits counts, unless an exclusion does. Rules that cannot be read are skipped.
class HostMappingRules {
 public:
  HostMappingRules() = default;
  explicit HostMappingRules(std::string_view rules);

  HostPortPair Rewrite(const HostPortPair& endpoint) const;

 private:
  struct Mapping {
    std::string pattern;
    HostPortPair replacement;  // Port 0 keeps the port.
  };

  std::vector<Mapping> mappings_;
  std::vector<std::string> exclusions_;
};

}  // namespace net
