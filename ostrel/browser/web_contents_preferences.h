#pragma once

#include <string_view>

#include "platform/base/values.h"

namespace content {
class WebContents;
struct WebPreferences;
}  // namespace content

namespace vexbind {
class Dictionary;
}

namespace ostrel {

// A copy of the "webPreferences" that a page was created with, kept in the page's user data.
class WebContentsPreferences {
 public:
  static constexpr std::string_view kUserDataKey = "WebContentsPreferences";

  // Attaches the options to the page and puts them into force.
  static void CreateForWebContents(content::WebContents& page, const vexbind::Dictionary& options);

  // Does nothing for a page without preferences. A key of the wrong type counts as absent.
  static void OverrideWebkitPrefs(const content::WebContents& page, content::WebPreferences& prefs);

  explicit WebContentsPreferences(base::DictionaryValue web_preferences)
      : web_preferences_(std::move(web_preferences)) {}

  const base::DictionaryValue& web_preferences() const { return web_preferences_; }

 private:
  const base::DictionaryValue web_preferences_;
};

}  // namespace ostrel
