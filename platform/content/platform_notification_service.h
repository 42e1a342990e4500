#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/gurl.h"
#include "platform/ui/image.h"

namespace content {

class BrowserContext;

// What a page gave its notification.
struct PlatformNotificationData {
  std::string title;
  std::string body;
  std::string tag;
};

struct NotificationResources {
  gfx::Image notification_icon;
};

// Tells the page what became of its notification.
class DesktopNotificationDelegate {
 public:
  virtual ~DesktopNotificationDelegate() = default;

  virtual void NotificationDisplayed() = 0;
  virtual void NotificationClosed() = 0;
  virtual void NotificationClick() = 0;
};

// Shows the notifications of pages. The engine grants every page the right to make one, and
// leaves the decision to this service.
class PlatformNotificationService {
 public:
  virtual ~PlatformNotificationService() = default;

  // Answers what the engine runs when the page takes the notification back, at most once.
  virtual std::function<void()> DisplayNotification(
      BrowserContext& context, const GURL& origin, const PlatformNotificationData& data,
      const NotificationResources& resources,
      std::unique_ptr<DesktopNotificationDelegate> delegate) = 0;
};

}  // namespace content
