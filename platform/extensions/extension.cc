#include "platform/extensions/extension.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace extensions {
namespace {

// "*" for any text, "?" for any one character.
bool MatchesGlob(std::string_view text, std::string_view glob) {
  size_t t = 0, g = 0;
  std::optional<size_t> star, resume;
  while (t < text.size()) {
    if (g < glob.size() && (glob[g] == '?' || glob[g] == text[t]) && glob[g] != '*') {
      ++t, ++g;
    } else if (g < glob.size() && glob[g] == '*') {
      star = g++;
      resume = t;
    } else if (star) {
      g = *star + 1;
      t = ++*resume;
    } else {
      return false;
    }
  }
  while (g < glob.size() && glob[g] == '*') ++g;
  return g == glob.size();
}

bool AnyMatches(const std::vector<URLPattern>& patterns, const GURL& url) {
  return std::ranges::any_of(patterns, [&](const URLPattern& p) { return p.MatchesURL(url); });
}

bool AnyGlobMatches(const std::vector<std::string>& globs, std::string_view url) {
  return std::ranges::any_of(globs,
                             [&](const std::string& glob) { return MatchesGlob(url, glob); });
}

}  // namespace

bool ContentScript::MatchesURL(const GURL& url) const {
  if (!AnyMatches(matches, url) || AnyMatches(exclude_matches, url)) return false;
  const std::string spec = url.spec();
  if (!include_globs.empty() && !AnyGlobMatches(include_globs, spec)) return false;
  return !AnyGlobMatches(exclude_globs, spec);
}

GURL Extension::url() const { return GURL(std::string(kExtensionScheme) + "://" + id + "/"); }

GURL Extension::GetResourceURL(std::string_view relative_path) const {
  while (relative_path.starts_with('/')) relative_path.remove_prefix(1);
  return url().Resolve(relative_path);
}

GURL Extension::GetBackgroundURL() const {
  if (!background_scripts.empty()) return GetResourceURL(kGeneratedBackgroundPage);
  return background_page.empty() ? GURL() : GetResourceURL(background_page);
}

bool Extension::IsWebAccessible(std::string_view path) const {
  while (path.starts_with('/')) path.remove_prefix(1);
  return std::ranges::any_of(web_accessible_resources, [&](std::string_view pattern) {
    while (pattern.starts_with('/')) pattern.remove_prefix(1);
    return base::MatchesWildcard(path, pattern);
  });
}

bool Extension::HasHostPermission(const GURL& url) const {
  return AnyMatches(host_permissions, url);
}

}  // namespace extensions
