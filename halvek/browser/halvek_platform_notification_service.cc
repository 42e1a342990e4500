#include "halvek/browser/halvek_platform_notification_service.h"

#include "platform/content/browser_context.h"
#include "platform/content/permission_manager.h"

namespace halvek {

HalvekPlatformNotificationService& HalvekPlatformNotificationService::GetInstance() {
  static HalvekPlatformNotificationService service;
  return service;
}

void HalvekPlatformNotificationService::CheckAllowed(content::BrowserContext& context,
                                                     const GURL& origin,
                                                     std::function<void(bool)> done) {
  context.GetPermissionManager().RequestPermission(
      content::PermissionType::kNotifications, /*page=*/nullptr, origin,
      [done = std::move(done)](content::PermissionStatus status) {
        done(status == content::PermissionStatus::kGranted);
      });
}

}  // namespace halvek
