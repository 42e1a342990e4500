#include "platform/content/qt/tracing/category_filter.h"

#include <algorithm>
#include <optional>

#include "platform/base/strings.h"

namespace content {
namespace {

constexpr std::string_view kDisabledByDefault = "disabled-by-default-";
// Recording "base" aborts the process; the others end every renderer that starts meanwhile.
constexpr std::string_view kFatalCategories[] = {"base", "cc",
                                                 "disabled-by-default-renderer.scheduler.debug"};
// Leaves out every category and takes in none.
constexpr char kNothing[] = "-*";

// A pattern as the engine reads it: "*" stands for any text, "?" for one character, and a
// backslash makes the character after it a plain one, so that "bas\e" is "base".
class Pattern {
 public:
  explicit Pattern(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size()) {
        elements_.push_back({Kind::kCharacter, text[++i]});
      } else if (text[i] == '*' || text[i] == '?') {
        elements_.push_back({text[i] == '*' ? Kind::kAnyText : Kind::kAnyCharacter});
      } else {
        elements_.push_back({Kind::kCharacter, text[i]});
      }
    }
  }

  // The one name that it stands for, unless it has wildcards.
  std::optional<std::string> name() const {
    std::string name;
    for (const Element& element : elements_) {
      if (element.kind != Kind::kCharacter) return std::nullopt;
      name += element.character;
    }
    return name;
  }

  // Going back only to the last "*" seen keeps this linear in the pattern for each character of
  // the text, however many stars a script writes.
  bool Matches(std::string_view text) const {
    size_t t = 0, p = 0;
    size_t star = kNone, resume = 0;
    while (t < text.size()) {
      if (p < elements_.size() && elements_[p].Takes(text[t])) {
        ++t;
        ++p;
      } else if (p < elements_.size() && elements_[p].kind == Kind::kAnyText) {
        star = p++;
        resume = t;
      } else if (star != kNone) {
        p = star + 1;
        t = ++resume;
      } else {
        return false;
      }
    }
    while (p < elements_.size() && elements_[p].kind == Kind::kAnyText) ++p;
    return p == elements_.size();
  }

 private:
  enum class Kind { kCharacter, kAnyCharacter, kAnyText };
  struct Element {
    Kind kind;
    char character = 0;

    bool Takes(char c) const {
      return kind == Kind::kAnyCharacter || (kind == Kind::kCharacter && character == c);
    }
  };
  static constexpr size_t kNone = static_cast<size_t>(-1);

  std::vector<Element> elements_;
};

bool MatchesAny(std::string_view text, const std::vector<Pattern>& patterns) {
  return std::ranges::any_of(patterns,
                             [&](const Pattern& pattern) { return pattern.Matches(text); });
}

// A name that the engine reads as just itself, and may record. It trims names, takes a comma for
// the next one, a leading "-" for a removal, and the rest above for patterns.
bool IsSafeName(std::string_view name) {
  const auto is_plain = [](char c) {
    return c > ' ' && c < 0x7F && std::string_view(",*?\\").find(c) == std::string_view::npos;
  };
  return !name.empty() && !name.starts_with('-') && std::ranges::all_of(name, is_plain) &&
         std::ranges::count(kFatalCategories, name) == 0;
}

}  // namespace

std::string MakeSafeCategoryFilter(std::string_view filter,
                                   const std::vector<std::string>& known_categories) {
  std::vector<Pattern> included, excluded, disabled;
  const std::vector<std::string> items = base::SplitList(filter, ",");
  // The engine's default.
  if (items.empty()) excluded = {Pattern("*Debug"), Pattern("*Test")};
  for (const std::string& item : items) {
    if (item.starts_with('-'))
      excluded.emplace_back(std::string_view(item).substr(1));
    else if (item.starts_with(kDisabledByDefault))
      disabled.emplace_back(item);
    else
      included.emplace_back(item);
  }

  std::vector<std::string> enabled;
  const auto enable = [&](const std::string& name) {
    if (IsSafeName(name) && std::ranges::count(enabled, name) == 0) enabled.push_back(name);
  };
  for (const std::string& name : known_categories) {
    if (name.starts_with(kDisabledByDefault) ? MatchesAny(name, disabled)
        : included.empty()                   ? !MatchesAny(name, excluded)
                                             : MatchesAny(name, included))
      enable(name);
  }
  // Categories that only renderers know of can still be named.
  for (const auto* list : {&included, &disabled}) {
    for (const Pattern& pattern : *list) {
      if (const auto name = pattern.name()) enable(*name);
    }
  }
  return enabled.empty() ? kNothing : base::Join(enabled, ",");
}

}  // namespace content
