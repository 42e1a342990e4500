#pragma once

#include "chromium_src/chrome/browser/ui/zoom/zoom_level_prefs.h"
#include "ostrel/browser/ostrel_browser_context.h"
#include "platform/base/callback_list.h"

// A browser context as the services of a web browser see it. Every context is one.
class Profile : public ostrel::OstrelBrowserContext {
 public:
  static Profile& FromBrowserContext(content::BrowserContext& context) {
    return static_cast<Profile&>(context);
  }

  // Hears of each new profile, once it is ready for use.
  static base::CallbackList<Profile&>& CreationCallbacks();

  // The profile that this one derives from, or else this one.
  virtual Profile& GetOriginalProfile() = 0;
  bool IsSameProfile(Profile& other) {
    return &GetOriginalProfile() == &other.GetOriginalProfile();
  }

  // The user's preferences, from the file "UserPrefs".
  virtual base::PrefService& user_prefs() = 0;
  ZoomLevelPrefs GetZoomLevelPrefs() { return ZoomLevelPrefs(user_prefs()); }

 protected:
  using OstrelBrowserContext::OstrelBrowserContext;
};
