#pragma once

#include "sanvo/browser/notifications/platform_notification_service.h"

namespace halvek {

// Puts each notification to the permission manager of its session, with its own origin, so that
// the application's permission handler decides.
class HalvekPlatformNotificationService : public sanvo::PlatformNotificationService {
 public:
  static HalvekPlatformNotificationService& GetInstance();

 private:
  void CheckAllowed(content::BrowserContext& context, const GURL& origin,
                    std::function<void(bool)> done) override;
};

}  // namespace halvek
