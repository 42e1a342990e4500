#pragma once

#include "platform/content/platform_notification_service.h"

namespace sanvo {

class NotificationPresenter;

// Shows the notifications that the embedder allows through the browser client's presenter. The
// engine may take a notification back at any time, even before the embedder has answered.
class PlatformNotificationService : public content::PlatformNotificationService {
 public:
  std::function<void()> DisplayNotification(
      content::BrowserContext& context, const GURL& origin,
      const content::PlatformNotificationData& data,
      const content::NotificationResources& resources,
      std::unique_ptr<content::DesktopNotificationDelegate> delegate) override;

 protected:
  // Asks the browser client. `done` may run at once.
  virtual void CheckAllowed(content::BrowserContext& context, const GURL& origin,
                            std::function<void(bool allowed)> done);

  // Null drops the notifications.
  virtual NotificationPresenter* GetPresenter();
};

}  // namespace sanvo
