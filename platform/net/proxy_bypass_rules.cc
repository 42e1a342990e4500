#include "platform/net/proxy_bypass_rules.h"

#include <arpa/inet.h>

#include <algorithm>
#include <ranges>

#include "platform/base/strings.h"

namespace net {
namespace {

constexpr std::string_view kLocal = "<local>";

std::string WithoutBrackets(std::string text) {
  std::erase_if(text, [](char c) { return c == '[' || c == ']'; });
  return text;
}

// Four or sixteen bytes; none if `text` is no IP address.
std::vector<uint8_t> ParseAddress(const std::string& text) {
  const bool is_v6 = text.find(':') != text.npos;
  std::vector<uint8_t> bytes(is_v6 ? 16 : 4);
  if (inet_pton(is_v6 ? AF_INET6 : AF_INET, WithoutBrackets(text).c_str(), bytes.data()) != 1)
    bytes.clear();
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

// For the few characters that a rule can have.
std::string Quoted(const std::string& text) { return '"' + text + '"'; }

}  // namespace

std::optional<ProxyBypassRules::Rule> ProxyBypassRules::Rule::Parse(const std::string& text,
                                                                    Matching matching) {
  Rule rule{.text = text};
  if (text == kLocal || text == kProxyLoopback) return rule;
  if (text.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_.*:/[]") != text.npos)
    return std::nullopt;

  std::string host = text;
  if (const size_t end = host.find("://"); end != host.npos) {
    rule.scheme = host.substr(0, end);
    host.erase(0, end + 3);
  }
  if (host.find('/') != host.npos) {
    rule.range = WithoutBrackets(host);
    return rule;
  }
  if (std::ranges::count(host, ':') == 1 || host.find("]:") != host.npos) {
    const size_t colon = host.rfind(':');
    rule.port = base::ParseInteger<uint16_t>(host.substr(colon + 1));
    if (!rule.port) return std::nullopt;
    host.erase(colon);
  }
  if (const size_t size = ParseAddress(host).size()) {
    rule.range = WithoutBrackets(host) + '/' + std::to_string(size * 8);
    return rule;
  }
  if (host.empty() || host.find_first_of(":[]") != host.npos) return std::nullopt;
  // No name on the internet ends in "localhost".
  const bool is_suffix = matching == Matching::kSuffix || host[0] == '.' || host == "localhost";
  rule.pattern = is_suffix ? '*' + host : host;
  return rule;
}

bool ProxyBypassRules::Rule::Matches(const GURL& url) const {
  if (text == kLocal) return url.host().find_first_of(".:") == std::string::npos;
  return (scheme.empty() || url.SchemeIs(scheme)) && (!port || port == url.EffectiveIntPort()) &&
         (pattern.empty() ? IsInRange(url, range) : base::MatchesWildcard(url.host(), pattern));
}

std::string ProxyBypassRules::Rule::ToPacCondition() const {
  if (text == kLocal) return "!/[.:]/.test(host)";
  std::string condition = pattern.empty() ? "isInNetEx(host, " + Quoted(range) + ")"
                                          : "shExpMatch(host, " + Quoted(pattern) + ")";
  if (!scheme.empty()) condition += " && scheme == " + Quoted(scheme);
  if (port) condition += " && port == " + std::to_string(*port);
  return condition;
}

bool ProxyBypassRules::MatchesImplicitRules(const GURL& url) {
  constexpr const char* kRanges[] = {"127.0.0.0/8", "::1/128", "169.254.0.0/16", "fe80::/10"};
  return url.DomainIs("localhost") ||
         std::ranges::any_of(kRanges, [&](const char* range) { return IsInRange(url, range); });
}

void ProxyBypassRules::Add(std::string_view rules, Matching matching) {
  for (const std::string& text : base::SplitList(rules, ",; \t\r\n")) {
    if (auto rule = Rule::Parse(base::ToLowerAscii(text), matching)) rules_.push_back(*rule);
  }
}

bool ProxyBypassRules::Matches(const GURL& url) const {
  const bool is_local = MatchesImplicitRules(url);
  for (const Rule& rule : rules_ | std::views::reverse) {
    if (rule.text == kProxyLoopback) {
      if (is_local) return NamesWholeHosts();
    } else if (rule.Matches(url)) {
      return true;
    }
  }
  return is_local;
}

bool ProxyBypassRules::NamesWholeHosts() const {
  return std::ranges::any_of(
      rules_, [](const Rule& rule) { return !rule.pattern.empty() && rule.pattern[0] != '*'; });
}

std::vector<std::string> ProxyBypassRules::ToStrings() const {
  std::vector<std::string> texts;
  for (const Rule& rule : rules_) texts.push_back(rule.text);
  return texts;
}

std::string ProxyBypassRules::ToPacCondition() const {
  std::string condition = "false";
  for (const Rule& rule : rules_) {
    if (rule.text != kProxyLoopback) condition += " || " + rule.ToPacCondition();
  }
  return condition;
}

}  // namespace net
