#pragma once

#include <string>
#include <vector>

#include "platform/base/gurl.h"
#include "platform/base/values.h"
#include "platform/content/web_preferences.h"

namespace ostrel {

// From the name of a content type to its list of {primaryPattern, secondaryPattern, setting}.
using ContentSettingsRules = base::Value;

enum class ContentSetting { kAllow = 1, kBlock };

// Says whether a page may have some kind of content. It lives beside the preferences, so it reads
// them where they are and needs no updates.
class ContentSettingsManager {
 public:
  ContentSettingsManager(const ContentSettingsRules& rules, content::WebPreferences preferences)
      : rules_(rules), preferences_(std::move(preferences)) {}

  // The last rule that matches decides; without one, the page's preferences do.
  ContentSetting GetSetting(const GURL& primary_url, const GURL& secondary_url,
                            const std::string& content_type) const;

  // Those that have rules, in ascending order.
  std::vector<std::string> GetContentTypes() const;

 private:
  bool IsAllowedByDefault(const std::string& content_type) const;

  const ContentSettingsRules& rules_;
  const content::WebPreferences preferences_;
};

}  // namespace ostrel
