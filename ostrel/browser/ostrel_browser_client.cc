#include "ostrel/browser/ostrel_browser_client.h"

#include "ostrel/browser/ostrel_browser_main_parts.h"

namespace ostrel {

std::unique_ptr<content::BrowserMainParts> OstrelBrowserClient::CreateBrowserMainParts() {
  return std::make_unique<OstrelBrowserMainParts>();
}

}  // namespace ostrel
