#pragma once

#include <functional>
#include <memory>

#include "platform/base/gurl.h"
#include "platform/content/content_browser_client.h"
#include "sanvo/browser/browser_main_parts.h"
#include "sanvo/browser/notifications/notification_presenter.h"

namespace content {
class BrowserContext;
}

namespace sanvo {

class PlatformNotificationService;

// There is one, in the browser process.
class BrowserClient : public content::ContentBrowserClient {
 public:
  BrowserClient();
  ~BrowserClient() override;

  static BrowserClient& Get();

  std::unique_ptr<content::BrowserMainParts> CreateBrowserMainParts() override;
  content::PlatformNotificationService* GetPlatformNotificationService() override;

  // Whether a notification of `origin` may show. All may.
  virtual void CheckWebNotificationAllowed(content::BrowserContext& context, const GURL& origin,
                                           std::function<void(bool allowed)> done);
  // Made on first use.
  NotificationPresenter* GetNotificationPresenter();

 protected:
  // Who the desktop is told that notifications come from.
  virtual std::string GetNotificationSenderName() const;

 private:
  std::unique_ptr<NotificationPresenter> notification_presenter_;
  std::unique_ptr<PlatformNotificationService> notification_service_;
};

}  // namespace sanvo
