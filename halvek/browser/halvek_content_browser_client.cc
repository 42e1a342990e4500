#include "halvek/browser/halvek_content_browser_client.h"

#include "halvek/browser/halvek_platform_notification_service.h"

namespace halvek {

void HalvekContentBrowserClient::SetApplicationLocale(std::string locale) {
  static_cast<HalvekContentBrowserClient&>(Get()).locale_ = std::move(locale);
}

content::PlatformNotificationService* HalvekContentBrowserClient::GetPlatformNotificationService() {
  return &HalvekPlatformNotificationService::GetInstance();
}

}  // namespace halvek
