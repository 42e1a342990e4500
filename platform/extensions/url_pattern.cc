#include "platform/extensions/url_pattern.h"

#include <cstdint>

#include "platform/base/strings.h"

namespace extensions {

std::optional<URLPattern> URLPattern::Parse(std::string_view text) {
  URLPattern pattern;
  if (text == "<all_urls>") return pattern;

  const size_t colon = text.find(':');
  if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
  pattern.scheme_ = text.substr(0, colon);
  text.remove_prefix(colon + 1);

  // In other schemes, everything after the colon is the path.
  if (pattern.scheme_ == "*" || GURL(pattern.scheme_ + "://host/").IsStandard()) {
    if (!text.starts_with("//") || text == "//") return std::nullopt;
    text.remove_prefix(2);
    const size_t slash = text.find('/');
    if (pattern.scheme_ == "file") {
      // A file's host is ignored, and "file://*" means every file.
      if (slash != std::string_view::npos) text.remove_prefix(slash);
    } else if (slash != std::string_view::npos && pattern.ParseHostAndPort(text.substr(0, slash))) {
      text.remove_prefix(slash);
    } else {
      return std::nullopt;
    }
  }
  if (text.empty()) return std::nullopt;
  pattern.path_ = text;
  return pattern;
}

bool URLPattern::ParseHostAndPort(std::string_view text) {
  if (const size_t colon = text.rfind(':'); colon != std::string_view::npos && text.back() != ']') {
    const std::string_view port = text.substr(colon + 1);
    port_ = base::ParseInteger<uint16_t>(port);
    if (!port_ && port != "*") return false;
    text = text.substr(0, colon);
  }
  if (text == "*") return true;

  match_subdomains_ = text.starts_with("*.");
  if (match_subdomains_) text.remove_prefix(2);
  if (text.empty() || text.find('*') != std::string_view::npos) return false;
  host_ = GURL("http://" + std::string(text)).host();
  return !host_.empty();
}

bool URLPattern::MatchesURL(const GURL& url) const {
  if (scheme_.empty()) return true;
  if (!url.is_valid()) return false;
  if (scheme_ == "*" ? !url.SchemeIsHTTPOrHTTPS() : !url.SchemeIs(scheme_)) return false;
  if (!MatchesHost(url) || (port_ && *port_ != url.EffectiveIntPort())) return false;
  return base::MatchesWildcard(url.PathForRequest(), path_);
}

bool URLPattern::MatchesHost(const GURL& url) const {
  if (host_.empty() || url.host() == host_) return true;
  return match_subdomains_ && !url.HostIsIPAddress() && url.DomainIs(host_);
}

}  // namespace extensions
