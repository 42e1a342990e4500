#pragma once

#include <map>
#include <string>
#include <vector>

#include "halvek/browser/content_settings/content_settings_type.h"
#include "platform/base/values.h"

namespace halvek {

// One rule of a content-settings map.
struct ContentSettingsRule {
  std::string primary_pattern;
  std::string secondary_pattern;
  std::string resource_identifier;
  ContentSetting setting = ContentSetting::kDefault;
};

using ContentSettingsRules = std::map<ContentSettingsType, std::vector<ContentSettingsRule>>;

// What a stored map may hold, so that a damaged file cannot make every request slow.
inline constexpr size_t kMaxContentSettingsRules = 10000;

// How a map is kept in the preferences: by type, then "PRIMARY,SECONDARY", then {"setting": N} or
// {"per_resource": {"ID": N}}.
inline constexpr char kContentSettingKey[] = "setting";
inline constexpr char kPerResourceKey[] = "per_resource";
inline constexpr char kPatternSeparator = ',';

// The rules as read from storage, the most specific of each type first. Whatever is malformed is
// left out.
ContentSettingsRules ReadContentSettingsRules(const base::Value& stored);
// By type, {"NAME": N}.
std::map<ContentSettingsType, ContentSetting> ReadDefaultContentSettings(const base::Value& stored);

}  // namespace halvek
