#include "platform/content/content_settings_pattern.h"

#include "platform/base/strings.h"

namespace content {
namespace {

constexpr std::string_view kWildcard = "*";
constexpr std::string_view kDomainWildcard = "[*.]";

bool MatchesHost(std::string_view host, const GURL& url) {
  if (host == kWildcard) return true;
  const bool with_subdomains = host.starts_with(kDomainWildcard);
  if (with_subdomains) host.remove_prefix(kDomainWildcard.size());
  if (host.find_first_of("*/?#@") != host.npos) return false;

  const GURL canonical("http://" + std::string(host));
  if (!canonical.is_valid()) return false;
  return with_subdomains ? url.DomainIs(canonical.host()) : url.host() == canonical.host();
}

}  // namespace

bool MatchesContentSettingsPattern(std::string_view pattern, const GURL& url) {
  if (pattern == kWildcard) return true;
  if (pattern.starts_with("file://"))
    return url.SchemeIsFile() && (pattern == "file:///*" || GURL(pattern).path() == url.path());

  if (const size_t end = pattern.find("://"); end != pattern.npos) {
    const std::string scheme = base::ToLowerAscii(pattern.substr(0, end));
    if (scheme != kWildcard && !url.SchemeIs(scheme)) return false;
    pattern.remove_prefix(end + 3);
  }
  // A path sets no condition.
  pattern = pattern.substr(0, pattern.find('/'));

  // A colon before a closing bracket belongs to an IPv6 address.
  if (const size_t last = pattern.find_last_of(":]");
      last != pattern.npos && pattern[last] == ':') {
    const std::string_view port = pattern.substr(last + 1);
    if (port != kWildcard && base::ParseInteger<uint16_t>(port) != url.EffectiveIntPort())
      return false;
    pattern = pattern.substr(0, last);
  }
  return MatchesHost(pattern, url);
}

}  // namespace content
