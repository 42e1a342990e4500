#pragma once

#include <memory>
#include <string>

#include "platform/content/browser_main_parts.h"
#include "platform/content/certificate_delegate.h"

namespace content {

class AccessTokenStore;
class PlatformNotificationService;
class ResourceDispatcherHostDelegate;
class WebContents;
struct WebPreferences;

// The embedder's policies for the browser process.
class ContentBrowserClient : public CertificateDelegate {
 public:
  virtual ~ContentBrowserClient() = default;

  virtual std::unique_ptr<BrowserMainParts> CreateBrowserMainParts() = 0;

  // Empty leaves the choice to the engine.
  virtual std::string GetApplicationLocale() const { return {}; }

  // Called whenever a page's preferences are worked out.
  virtual void OverrideWebkitPrefs(WebContents& page, WebPreferences& prefs) {}
  // The languages that pages ask servers for, with commas between. Empty for the system's.
  virtual std::string GetAcceptLangs() const { return {}; }

  virtual ResourceDispatcherHostDelegate& GetResourceDispatcherHostDelegate() = 0;
  // Null leaves pages without a position from the network.
  virtual std::shared_ptr<AccessTokenStore> CreateAccessTokenStore() { return nullptr; }
  // Null drops the notifications of pages.
  virtual PlatformNotificationService* GetPlatformNotificationService() { return nullptr; }
  // Whether a page gets the room that it asks for in persistent storage.
  virtual bool AllowsMoreQuota() const = 0;
};

ContentBrowserClient& GetBrowserClient();

}  // namespace content
