#include "platform/net/proxy_bypass_rules.h"

#include <arpa/inet.h>
#include <fnmatch.h>

#include <algorithm>
#include <ranges>

#include "platform/base/strings.h"

namespace net {
namespace {

// Four or sixteen bytes; none if `text` is no IP address.
std::vector<uint8_t> ParseAddress(std::string text) {
  std::erase_if(text, [](char c) { return c == '[' || c == ']'; });
  const bool is_v6 = text.find(':') != text.npos;
  std::vector<uint8_t> bytes(is_v6 ? 16 : 4);
  if (inet_pton(is_v6 ? AF_INET6 : AF_INET, text.c_str(), bytes.data()) != 1) bytes.clear();
  return bytes;
}

bool IsInRange(const GURL& url, const std::string& range) {
  const size_t slash = range.find('/');
  const std::vector<uint8_t> address = ParseAddress(url.host());
  const std::vector<uint8_t> prefix = ParseAddress(range.substr(0, slash));
  const auto bits = base::ParseInteger<size_t>(range.substr(slash + 1));
  if (prefix.empty() || address.size() != prefix.size() || !bits || *bits > prefix.size() * 8)
    return false;
  return std::ranges::none_of(std::views::iota(size_t{0}, *bits), [&](size_t bit) {
    return (address[bit / 8] ^ prefix[bit / 8]) & (0x80 >> bit % 8);
  });
}

bool MatchesRule(const GURL& url, std::string rule) {
  if (rule == "<local>") return url.host().find_first_of(".:") == std::string::npos;

  if (const size_t end = rule.find("://"); end != rule.npos) {
    if (!url.SchemeIs(rule.substr(0, end))) return false;
    rule.erase(0, end + 3);
  }
  if (rule.find('/') != rule.npos) return IsInRange(url, rule);

  if (const size_t colon = rule.rfind(':'); colon != rule.npos && !rule.ends_with(']')) {
    if (base::ParseInteger<int>(rule.substr(colon + 1)) != url.EffectiveIntPort()) return false;
    rule.erase(colon);
  }
  if (const auto address = ParseAddress(rule); !address.empty())
    return address == ParseAddress(url.host());
  return !rule.empty() && fnmatch(('*' + rule).c_str(), url.host().c_str(), FNM_NOESCAPE) == 0;
}

}  // namespace

bool ProxyBypassRules::MatchesImplicitRules(const GURL& url) {
  constexpr const char* kRanges[] = {"127.0.0.0/8", "::1/128", "169.254.0.0/16", "fe80::/10"};
  return url.DomainIs("localhost") ||
         std::ranges::any_of(kRanges, [&](const char* range) { return IsInRange(url, range); });
}

void ProxyBypassRules::Add(std::string_view rules) {
  for (const std::string& rule : base::SplitList(rules, ",; \t\r\n"))
    rules_.push_back(base::ToLowerAscii(rule));
}

bool ProxyBypassRules::Matches(const GURL& url) const {
  const bool is_local = MatchesImplicitRules(url);
  for (const std::string& rule : rules_ | std::views::reverse) {
    if (rule == kProxyLoopback) {
      if (is_local) return false;
    } else if (MatchesRule(url, rule)) {
      return true;
    }
  }
  return is_local;
}

}  // namespace net
