#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "halvek/browser/content_settings/content_settings_type.h"
#include "halvek/browser/content_settings/stored_content_settings.h"
#include "platform/base/callback_list.h"
#include "platform/base/gurl.h"
#include "platform/base/prefs/pref_service.h"
#include "platform/base/values.h"
#include "platform/content/browser_context.h"

namespace halvek {

// The rules of one context on which content its pages may have, kept in its preferences. Reads
// may come from any thread; changes come from the UI thread.
class HostContentSettingsMap {
 public:
  static constexpr std::string_view kUserDataKey = "HostContentSettingsMap";
  using Rule = ContentSettingsRule;

  // Made on first use. Contexts that share their preferences share one map.
  static HostContentSettingsMap& GetForBrowserContext(content::BrowserContext& context);

  explicit HostContentSettingsMap(base::PrefService& prefs);

  // False, and nothing stored, for a pattern that can match nothing. kDefault removes the rule.
  bool SetContentSetting(std::string_view primary_pattern, std::string_view secondary_pattern,
                         ContentSettingsType type, std::string resource_identifier,
                         ContentSetting setting);
  void ClearSettingsForOneType(ContentSettingsType type);
  // kDefault gives the type its own default back.
  void SetDefaultContentSetting(ContentSettingsType type, ContentSetting setting);

  // The most specific rule that matches, else the type's default. Never kDefault.
  ContentSetting GetContentSetting(const GURL& primary_url, const GURL& secondary_url,
                                   ContentSettingsType type,
                                   std::string_view resource_identifier = {}) const;
  // Whether anything but the type's own default could come out for it.
  bool HasSettings(ContentSettingsType type) const;

  // Runs after each change, on the UI thread.
  [[nodiscard]] base::Subscription OnChange(base::Task on_change);

 private:
  struct State {
    ContentSettingsRules rules;  // Most specific first.
    std::map<ContentSettingsType, ContentSetting> defaults;
  };

  void Load();
  std::shared_ptr<const State> state() const;
  void Store(ContentSettingsType type, const Rule& rule);

  base::PrefService& prefs_;
  mutable std::mutex mutex_;
  std::shared_ptr<const State> state_;
  base::CallbackList<> changes_;
  std::vector<base::Subscription> pref_subscriptions_;
};

// What each type is when nothing says otherwise.
ContentSetting GetOwnDefault(ContentSettingsType type);

}  // namespace halvek
