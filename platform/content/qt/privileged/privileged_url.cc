/*
 * Swaps the leading origin of a URL between its public form and the engine's alias, working on
 * plain text without parsing the URL.
 */
#include "platform/content/qt/privileged/privileged_url.h"

namespace content {
namespace {

bool HasOrigin(std::string_view url, std::string_view origin) {
  if (!url.starts_with(origin)) return false;
  url.remove_prefix(origin.size());
  return url.empty() || url.find_first_of("/?#") == 0;
}

std::string ReplaceOrigin(std::string_view url, std::string_view from, std::string_view to) {
  if (!HasOrigin(url, from)) return std::string(url);
  return std::string(to).append(url.substr(from.size()));
}

}  // namespace

std::string ToEngineUrl(std::string_view url) {
  return ReplaceOrigin(url, kPrivilegedOrigin, kPrivilegedAlias);
}

std::string FromEngineUrl(std::string_view url) {
  return ReplaceOrigin(url, kPrivilegedAlias, kPrivilegedOrigin);
}

bool IsPrivilegedAlias(std::string_view url) { return HasOrigin(url, kPrivilegedAlias); }

}  // namespace content
