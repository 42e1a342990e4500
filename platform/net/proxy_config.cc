#include "platform/net/proxy_config.h"

#include "platform/base/strings.h"

namespace net {
namespace {

ProxyList ParseList(std::string_view uris,
                    ProxyServer::Scheme default_scheme = ProxyServer::Scheme::kHttp) {
  ProxyList proxies;
  for (const std::string& uri : base::SplitList(uris, ",")) {
    if (auto server = ProxyServer::FromUri(uri, default_scheme)) proxies.push_back(*server);
  }
  return proxies;
}

}  // namespace

ProxyConfig ProxyConfig::FromRules(std::string_view rules, std::string_view bypass_rules) {
  ProxyConfig config;
  config.bypass_rules.Add(ProxyBypassRules::kProxyLoopback);
  config.bypass_rules.Add(bypass_rules);

  for (const std::string& rule : base::SplitList(rules, ";")) {
    const size_t equals = rule.find('=');
    if (equals == rule.npos) {
      config.fallback = ParseList(rule);
      break;
    }
    const std::string scheme = base::ToLowerAscii(base::TrimWhitespace(rule.substr(0, equals)));
    const std::string uris = rule.substr(equals + 1);
    if (scheme == "http") config.for_http = ParseList(uris);
    if (scheme == "https") config.for_https = ParseList(uris);
    if (scheme == "socks") config.fallback = ParseList(uris, ProxyServer::Scheme::kSocks4);
  }
  return config;
}

ProxyList ProxyConfig::ApplyRules(const GURL& url) const {
  std::vector<const ProxyList*> candidates = {&fallback};
  if (url.SchemeIs("http")) candidates = {&for_http, &fallback};
  if (url.SchemeIs("https")) candidates = {&for_https, &fallback};
  if (url.SchemeIsWSOrWSS()) candidates = {&fallback, &for_https, &for_http};

  if (!bypass_rules.Matches(url)) {
    for (const ProxyList* proxies : candidates) {
      if (!proxies->empty()) return *proxies;
    }
  }
  return {ProxyServer()};
}

}  // namespace net
