#pragma once

#include <memory>

#include "sanvo/browser/browser_client.h"

namespace ostrel {

class OstrelBrowserClient : public sanvo::BrowserClient {
 public:
  std::unique_ptr<content::BrowserMainParts> CreateBrowserMainParts() override;
  void OverrideWebkitPrefs(content::WebContents& page, content::WebPreferences& prefs) override;
};

}  // namespace ostrel
