#include "sanvo/browser/browser_client.h"

namespace sanvo {

BrowserClient& BrowserClient::Get() {
  return static_cast<BrowserClient&>(content::GetBrowserClient());
}

std::unique_ptr<content::BrowserMainParts> BrowserClient::CreateBrowserMainParts() {
  return std::make_unique<BrowserMainParts>();
}

}  // namespace sanvo
