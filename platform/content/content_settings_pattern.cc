#include "platform/content/content_settings_pattern.h"

#include <algorithm>
#include <optional>

#include "platform/base/strings.h"

namespace content {
namespace {

constexpr std::string_view kWildcard = "*";
constexpr std::string_view kDomainWildcard = "[*.]";

struct Parts {
  // Points into the parsed pattern, whose text must outlive the Parts.
  std::string_view scheme = kWildcard;
  std::string host = std::string(kWildcard);  // Canonical.
  bool with_subdomains = false;
  std::optional<int> port;  // Any port when absent.
};

std::optional<Parts> Parse(std::string_view pattern) {
  Parts parts;
  // The scheme comes off first, or its slashes would be taken for the start of a path.
  if (const size_t end = pattern.find("://"); end != pattern.npos) {
    parts.scheme = pattern.substr(0, end);
    if (parts.scheme.empty()) return std::nullopt;
    pattern.remove_prefix(end + 3);
  }
  // A path sets no condition.
  pattern = pattern.substr(0, pattern.find('/'));

  // A colon before a closing bracket belongs to an IPv6 address.
  if (const size_t last = pattern.find_last_of(":]");
      last != pattern.npos && pattern[last] == ':') {
    const std::string_view port = pattern.substr(last + 1);
    if (port != kWildcard) {
      parts.port = base::ParseInteger<uint16_t>(port);
      if (!parts.port) return std::nullopt;
    }
    pattern = pattern.substr(0, last);
  }

  if (pattern == kWildcard) return parts;
  parts.with_subdomains = pattern.starts_with(kDomainWildcard);
  if (parts.with_subdomains) pattern.remove_prefix(kDomainWildcard.size());
  // Refuses wildcards elsewhere in the host, and characters that would make the URL parser see a
  // user name, query or fragment.
  if (pattern.empty() || pattern.find_first_of("*/?#@,") != pattern.npos) return std::nullopt;
  // The "http" only lets the URL parser put the host in the form that url.host() has; the
  // pattern's own scheme stays in parts.
  const GURL canonical("http://" + std::string(pattern));
  if (!canonical.is_valid() || canonical.host().empty()) return std::nullopt;
  parts.host = canonical.host();
  return parts;
}

}  // namespace

bool MatchesContentSettingsPattern(std::string_view pattern, const GURL& url) {
  if (pattern == kWildcard) return true;
  // These have no host, so Parse would reject them.
  if (pattern.starts_with("file://"))
    return url.SchemeIsFile() && (pattern == "file:///*" || GURL(pattern).path() == url.path());

  const std::optional<Parts> parts = Parse(pattern);
  if (!parts) return false;
  if (parts->scheme != kWildcard && !url.SchemeIs(base::ToLowerAscii(parts->scheme))) return false;
  if (parts->port && *parts->port != url.EffectiveIntPort()) return false;
  if (parts->host == kWildcard) return true;
  // DomainIs accepts the domain itself too: "[*.]example.com" fits "example.com".
  return parts->with_subdomains ? url.DomainIs(parts->host) : url.host() == parts->host;
}

bool IsValidContentSettingsPattern(std::string_view pattern) {
  if (pattern == kWildcard) return true;
  if (pattern.starts_with("file://")) return pattern == "file:///*" || GURL(pattern).SchemeIsFile();
  return Parse(pattern).has_value();
}

int ContentSettingsPatternPrecedence(std::string_view pattern) {
  if (pattern.starts_with("file://")) return pattern == "file:///*" ? 1 : 1 << 20;
  const std::optional<Parts> parts = Parse(pattern);
  if (!parts) return 0;
  // An exact host comes first; of the subdomain patterns, the longer domain.
  const int host_rank = parts->host == kWildcard ? 0 : parts->with_subdomains ? 1 : 2;
  const int host_length =
      host_rank == 1 ? static_cast<int>(std::min<size_t>(parts->host.size(), 255)) : 0;
  return (host_rank << 12) | (host_length << 2) | ((parts->scheme != kWildcard) << 1) |
         parts->port.has_value();
}

}  // namespace content
