#include "ostrel/renderer/content_settings_manager.h"

#include "platform/base/strings.h"
#include "platform/content/content_settings_pattern.h"

namespace ostrel {
namespace {

using enum ContentSetting;

// Nothing for a rule that is malformed or does not match.
std::optional<ContentSetting> ApplyRule(const base::Value& rule, const GURL& primary_url,
                                        const GURL& secondary_url) {
  const auto primary = base::Find<std::string>(rule, "primaryPattern");
  const auto setting = base::Find<std::string>(rule, "setting");
  if (!primary || !setting || !content::MatchesContentSettingsPattern(*primary, primary_url))
    return std::nullopt;

  std::string secondary = base::Find<std::string>(rule, "secondaryPattern").value_or("");
  if (secondary == "[firstParty]") secondary = "[*.]" + primary_url.host();
  if (!secondary.empty() && !content::MatchesContentSettingsPattern(secondary, secondary_url))
    return std::nullopt;
  return setting == "block" || setting == "deny" ? kBlock : kAllow;
}

}  // namespace

ContentSetting ContentSettingsManager::GetSetting(const GURL& primary_url,
                                                  const GURL& secondary_url,
                                                  const std::string& content_type) const {
  ContentSetting result = IsAllowedByDefault(content_type) ? kAllow : kBlock;
  const base::Value* list = &rules_;
  for (const std::string& key : base::Split(content_type, ".")) list = &base::At(*list, key);
  if (!list->is_array()) return result;

  for (const base::Value& rule : *list)
    result = ApplyRule(rule, primary_url, secondary_url).value_or(result);
  return result;
}

std::vector<std::string> ContentSettingsManager::GetContentTypes() const {
  std::vector<std::string> types;
  if (!rules_.is_object()) return types;
  for (const auto& entry : rules_.items()) types.push_back(entry.key());
  return types;
}

bool ContentSettingsManager::IsAllowedByDefault(const std::string& content_type) const {
  if (content_type == "images") return preferences_.images_enabled;
  if (content_type == "javascript") return preferences_.javascript_enabled;
  if (content_type == "runInsecureContent") return preferences_.allow_running_insecure_content;
  return true;
}

}  // namespace ostrel
