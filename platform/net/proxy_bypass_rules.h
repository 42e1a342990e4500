#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/gurl.h"

namespace net {

// The hosts that are reached without a proxy, as the engine reads such a list. A rule is one of
//
//   [scheme://]pattern[:port]   hosts that end in the pattern, in which "*" stands for anything
//   [scheme://]address[:port]   one IP address
//   [scheme://]address/bits     a range of IP addresses
//   <local>                     names without a dot
//   <-loopback>                 takes back what holds otherwise: that local addresses are bypassed
//
// and the last rule that fits decides.
class ProxyBypassRules {
 public:
  static constexpr std::string_view kProxyLoopback = "<-loopback>";

  // Loopback and link-local hosts, for which no PAC script is asked either.
  static bool MatchesImplicitRules(const GURL& url);

  // Takes rules separated by commas, semicolons or white space.
  void Add(std::string_view rules);

  bool Matches(const GURL& url) const;
  const std::vector<std::string>& rules() const { return rules_; }

  bool operator==(const ProxyBypassRules&) const = default;

 private:
  std::vector<std::string> rules_;
};

}  // namespace net
