/*
 * Turns the content-settings maps kept in the preferences into typed rules and per-type defaults.
 * Both readers skip an entry they cannot use and go on with the next, so they report no errors,
 * and a stored value that is no object gives an empty map. Rules are first gathered under their
 * type and sorted once at the end, so their stored order counts only between rules of equal rank.
 */
#include "halvek/browser/content_settings/stored_content_settings.h"

#include <algorithm>
#include <tuple>

#include "platform/content/content_settings_pattern.h"

namespace halvek {
namespace {

bool Precedes(const ContentSettingsRule& a, const ContentSettingsRule& b) {
  const auto rank = [](const ContentSettingsRule& rule) {
    // Tuples compare from left to right: the secondary pattern matters only when the primary ones
    // tie, and a named resource only when both do.
    return std::tuple(content::ContentSettingsPatternPrecedence(rule.primary_pattern),
                      content::ContentSettingsPatternPrecedence(rule.secondary_pattern),
                      !rule.resource_identifier.empty());
  };
  return rank(a) > rank(b);
}

}  // namespace

ContentSettingsRules ReadContentSettingsRules(const base::Value& stored) {
  ContentSettingsRules rules;
  if (!stored.is_object()) return rules;
  size_t count = 0;
  for (const auto& [type_name, of_type] : stored.items()) {
    const std::optional<ContentSettingsType> type = ContentSettingsTypeFromName(type_name);
    if (!type || !of_type.is_object()) continue;
    for (const auto& [key, entry] : of_type.items()) {
      // The first separator splits the key, so "a,b,c" gives "a" and "b,c", and the latter must
      // still pass as a pattern.
      const size_t separator = key.find(kPatternSeparator);
      if (separator == key.npos) continue;
      ContentSettingsRule rule{.primary_pattern = key.substr(0, separator),
                               .secondary_pattern = key.substr(separator + 1)};
      if (!content::IsValidContentSettingsPattern(rule.primary_pattern) ||
          !content::IsValidContentSettingsPattern(rule.secondary_pattern))
        continue;

      const auto add = [&](const base::Value& number, std::string resource_identifier) {
        const auto setting = ContentSettingFromNumber(base::As<int>(number).value_or(-1));
        // The limit counts the rules of all types together; once it is reached, later entries are
        // passed over.
        if (!setting || setting == ContentSetting::kDefault || count == kMaxContentSettingsRules)
          return;
        rule.resource_identifier = std::move(resource_identifier);
        rule.setting = *setting;
        rules[*type].push_back(rule);
        ++count;
      };
      // An entry may hold both forms and then gives several rules, each a copy of `rule` with the
      // same two patterns.
      add(base::At(entry, kContentSettingKey), "");
      if (const base::Value& per_resource = base::At(entry, kPerResourceKey);
          per_resource.is_object()) {
        for (const auto& [identifier, number] : per_resource.items()) add(number, identifier);
      }
    }
  }
  for (auto& [type, of_type] : rules) std::stable_sort(of_type.begin(), of_type.end(), Precedes);
  return rules;
}

std::map<ContentSettingsType, ContentSetting> ReadDefaultContentSettings(
    const base::Value& stored) {
  std::map<ContentSettingsType, ContentSetting> defaults;
  if (!stored.is_object()) return defaults;
  for (const auto& [type_name, number] : stored.items()) {
    const std::optional<ContentSettingsType> type = ContentSettingsTypeFromName(type_name);
    const auto setting = ContentSettingFromNumber(base::As<int>(number).value_or(-1));
    // A type that is missing from the result has no usable stored default.
    if (type && setting && setting != ContentSetting::kDefault) defaults[*type] = *setting;
  }
  return defaults;
}

}  // namespace halvek
