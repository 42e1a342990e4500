/*
 * Parses a list of rules once, in lower case, and then rewrites endpoints by it. Exclusions look
 * at the host alone, while a mapping's pattern may fit either the host or the host with its port.
 */
#include "platform/net/host_mapping_rules.h"

#include <fnmatch.h>

#include <algorithm>

#include "platform/base/strings.h"

namespace net {
namespace {

bool Matches(const std::string& pattern, const std::string& text) {
  // The plain comparison lets a pattern like "[::1]" match itself, since fnmatch reads the
  // brackets as a set of characters.
  return pattern == text || fnmatch(pattern.c_str(), text.c_str(), FNM_NOESCAPE) == 0;
}

HostPortPair ParseReplacement(const std::string& text) {
  const size_t colon = text.rfind(':');
  // In "[::1]" the last colon belongs to the address, so the whole text is the host and the port
  // stays 0.
  if (colon == text.npos || text.ends_with(']')) return {text};
  return {text.substr(0, colon), base::ParseInteger<uint16_t>(text.substr(colon + 1)).value_or(0)};
}

}  // namespace

HostMappingRules::HostMappingRules(std::string_view rules) {
  for (const std::string& rule : base::SplitList(base::ToLowerAscii(rules), ",")) {
    const std::vector<std::string> words = base::SplitList(rule, " ");
    if (words.size() == 2 && words[0] == "exclude") exclusions_.push_back(words[1]);
    if (words.size() == 3 && words[0] == "map")
      mappings_.push_back({words[1], ParseReplacement(words[2])});
  }
}

HostPortPair HostMappingRules::Rewrite(const HostPortPair& endpoint) const {
  const auto fits_host = [&](const std::string& pattern) {
    return Matches(pattern, endpoint.host);
  };
  if (std::ranges::any_of(exclusions_, fits_host)) return endpoint;
  for (const auto& [pattern, replacement] : mappings_) {
    if (fits_host(pattern) || Matches(pattern, endpoint.ToString()))
      return {replacement.host, replacement.port ? replacement.port : endpoint.port};
  }
  return endpoint;
}

}  // namespace net
