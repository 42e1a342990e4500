#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/gurl.h"

namespace net {

// The hosts that are reached without a proxy. A rule is one of
//
//   [scheme://]pattern[:port]   hosts that fit the pattern, in which "*" stands for anything
//   [scheme://].domain[:port]   hosts below the domain
//   [scheme://]address[:port]   one IP address
//   [scheme://]address/bits     a range of IP addresses
//   <local>                     names without a dot
//   <-loopback>                 takes back what holds otherwise: that local addresses are bypassed
//
// and the last rule that fits decides.
class ProxyBypassRules {
 public:
  static constexpr std::string_view kProxyLoopback = "<-loopback>";

  // Some lists have it that a pattern also fits every host that ends in it.
  enum class Matching { kWholeHost, kSuffix };

  // Loopback and link-local hosts, for which no PAC script is asked either.
  static bool MatchesImplicitRules(const GURL& url);

  // Takes rules separated by commas, semicolons or white space. Those that cannot be read are
  // skipped.
  void Add(std::string_view rules, Matching matching = Matching::kWholeHost);

  bool Matches(const GURL& url) const;

  // Whether the list would say something else if it were read with Matching::kSuffix, as the engine
  // does. The engine then needs a PAC script, which is why "<-loopback>" has no effect.
  bool NamesWholeHosts() const;

  std::vector<std::string> ToStrings() const;
  // For a PAC script that has the variables `scheme`, `host` and `port`.
  std::string ToPacCondition() const;

  bool operator==(const ProxyBypassRules&) const = default;

 private:
  struct Rule {
    static std::optional<Rule> Parse(const std::string& text, Matching matching);

    bool Matches(const GURL& url) const;
    std::string ToPacCondition() const;
    bool operator==(const Rule&) const = default;

    std::string text;
    std::string scheme;
    std::optional<int> port;
    // At most one of these.
    std::string pattern;
    std::string range;
  };

  std::vector<Rule> rules_;
};

}  // namespace net
