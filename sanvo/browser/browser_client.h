#pragma once

#include <memory>

#include "platform/content/content_browser_client.h"
#include "sanvo/browser/browser_main_parts.h"

namespace sanvo {

// There is one, in the browser process.
class BrowserClient : public content::ContentBrowserClient {
 public:
  static BrowserClient& Get();

  std::unique_ptr<content::BrowserMainParts> CreateBrowserMainParts() override;
};

}  // namespace sanvo
