#pragma once

#include <string>
#include <string_view>

#include "platform/base/gurl.h"
#include "platform/net/proxy_bypass_rules.h"
#include "platform/net/proxy_server.h"

namespace net {

// How hosts are reached: as a PAC script says, or by fixed rules. Directly, unless told otherwise.
struct ProxyConfig {
  // `rules` is one list for everything ("host:8080,socks5://other"), or lists by scheme
  // ("http=host:8080;https=other;socks=rest"). They hold for loopback addresses too, unless
  // the bypass rules name whole hosts.
  static ProxyConfig FromRules(std::string_view rules, std::string_view bypass_rules);

  // What the fixed rules say about `url`. Never empty.
  ProxyList ApplyRules(const GURL& url) const;
  // A PAC script that says the same.
  std::string RulesAsPacScript() const;

  bool operator==(const ProxyConfig&) const = default;

  // When it is valid, the rules do not count.
  GURL pac_url;
  // Whether requests fail, rather than go directly, when the script cannot be had.
  bool pac_mandatory = false;

  ProxyList for_http;
  ProxyList for_https;
  ProxyList fallback;  // For schemes that have no list.
  ProxyBypassRules bypass_rules;
};

}  // namespace net
