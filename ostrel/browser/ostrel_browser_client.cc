#include "ostrel/browser/ostrel_browser_client.h"

#include "ostrel/browser/ostrel_browser_main_parts.h"
#include "ostrel/browser/web_contents_preferences.h"

namespace ostrel {

std::unique_ptr<content::BrowserMainParts> OstrelBrowserClient::CreateBrowserMainParts() {
  return std::make_unique<OstrelBrowserMainParts>();
}

void OstrelBrowserClient::OverrideWebkitPrefs(content::WebContents& page,
                                              content::WebPreferences& prefs) {
  WebContentsPreferences::OverrideWebkitPrefs(page, prefs);
}

}  // namespace ostrel
