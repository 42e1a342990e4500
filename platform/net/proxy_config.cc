#include "platform/net/proxy_config.h"

#include "platform/base/strings.h"
#include "platform/base/values.h"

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

ProxyList ChooseByScheme(const ProxyConfig& config, std::string_view scheme) {
  std::vector<const ProxyList*> candidates = {&config.fallback};
  if (scheme == "http") candidates = {&config.for_http, &config.fallback};
  if (scheme == "https") candidates = {&config.for_https, &config.fallback};
  if (scheme == "ws" || scheme == "wss")
    candidates = {&config.fallback, &config.for_https, &config.for_http};

  for (const ProxyList* proxies : candidates) {
    if (!proxies->empty()) return *proxies;
  }
  return {ProxyServer()};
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
  return bypass_rules.Matches(url) ? ProxyList{ProxyServer()} : ChooseByScheme(*this, url.scheme());
}

std::string ProxyConfig::RulesAsPacScript() const {
  base::DictionaryValue answers;
  for (const char* scheme : {"http", "https", "ws", "wss"})
    answers[scheme] = ToPacString(ChooseByScheme(*this, scheme));
  return base::StringPrintf(
      R"(function FindProxyForURL(url, host) {
        const [, scheme, port = /^(http|ws)s/.test(url) ? 443 : 80] =
            /^(\w+):\/\/.*?(?::(\d+))?\//.exec(url);
        return %s ? 'DIRECT' : %s[scheme];
      })",
      bypass_rules.ToPacCondition().c_str(), base::Value(answers).dump().c_str());
}

}  // namespace net
