#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/gurl.h"

namespace extensions {

// A match pattern: "<all_urls>", or "scheme://host:port/path". The scheme "*" stands for http and
// https, a host "*" for any, and "*.name" for that name and all below it; the port is optional, and
// "*" in the path (which includes the query) matches any text.
class URLPattern {
 public:
  static std::optional<URLPattern> Parse(std::string_view text);

  bool MatchesURL(const GURL& url) const;

  // Empty for "<all_urls>", "*" for http and https.
  const std::string& scheme() const { return scheme_; }
  // Empty for any.
  const std::string& host() const { return host_; }
  bool match_subdomains() const { return match_subdomains_; }
  const std::optional<int>& port() const { return port_; }
  const std::string& path() const { return path_; }

 private:
  URLPattern() = default;

  bool ParseHostAndPort(std::string_view text);
  bool MatchesHost(const GURL& url) const;

  std::string scheme_;  // Empty for "<all_urls>".
  std::string host_;
  bool match_subdomains_ = true;
  std::optional<int> port_;
  std::string path_ = "*";
};

}  // namespace extensions
