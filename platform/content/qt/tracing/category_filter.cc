#include "platform/content/qt/tracing/category_filter.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace content {
namespace {

constexpr std::string_view kDisabledByDefault = "disabled-by-default-";
// Recording "base" aborts the process; the others end every renderer.
constexpr std::string_view kFatalCategories[] = {"base", "cc",
                                                 "disabled-by-default-renderer.scheduler.debug"};
// Leaves out every category and takes in none.
constexpr char kNothing[] = "-*";

// The engine's patterns: "*" stands for any text, "?" for one character. Going back only to the
// last "*" seen keeps this linear in the pattern for each character of the text, however many
// stars a script writes.
bool Matches(std::string_view text, std::string_view pattern) {
  size_t t = 0, p = 0;
  size_t star = pattern.npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++t;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != pattern.npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool MatchesAny(std::string_view text, const std::vector<std::string>& patterns) {
  return std::ranges::any_of(patterns, [&](const auto& pattern) { return Matches(text, pattern); });
}

bool IsPattern(std::string_view item) { return item.find_first_of("*?") != item.npos; }

}  // namespace

std::string MakeSafeCategoryFilter(std::string_view filter,
                                   const std::vector<std::string>& known_categories) {
  std::vector<std::string> included, excluded, disabled;
  const std::vector<std::string> items = base::SplitList(filter, ",");
  // The engine's default.
  if (items.empty()) excluded = {"*Debug", "*Test"};
  for (const std::string& item : items) {
    if (item.starts_with('-'))
      excluded.push_back(item.substr(1));
    else if (item.starts_with(kDisabledByDefault))
      disabled.push_back(item);
    else
      included.push_back(item);
  }

  std::vector<std::string> enabled;
  const auto enable = [&](const std::string& name) {
    if (std::ranges::count(kFatalCategories, name) == 0 && std::ranges::count(enabled, name) == 0)
      enabled.push_back(name);
  };
  for (const std::string& name : known_categories) {
    if (name.starts_with(kDisabledByDefault) ? MatchesAny(name, disabled)
        : included.empty()                   ? !MatchesAny(name, excluded)
                                             : MatchesAny(name, included))
      enable(name);
  }
  // Categories that only renderers know of can still be named.
  for (const auto* list : {&included, &disabled}) {
    for (const std::string& item : *list) {
      if (!IsPattern(item)) enable(item);
    }
  }
  return enabled.empty() ? kNothing : base::Join(enabled, ",");
}

}  // namespace content
