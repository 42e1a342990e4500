/*
 * Gives the engine its main parts and notification service for the browser process. The
 * notification objects are built on first request and owned here, so the raw pointers handed out
 * last only as long as the client.
 */
#include "sanvo/browser/browser_client.h"

#include "sanvo/browser/notifications/platform_notification_service.h"
#include "sanvo/common/application_info.h"

namespace sanvo {

BrowserClient::BrowserClient() = default;
BrowserClient::~BrowserClient() = default;

BrowserClient& BrowserClient::Get() {
  // The cast is unchecked: the engine's registered client must be a BrowserClient.
  return static_cast<BrowserClient&>(content::GetBrowserClient());
}

std::unique_ptr<content::BrowserMainParts> BrowserClient::CreateBrowserMainParts() {
  return std::make_unique<BrowserMainParts>();
}

content::PlatformNotificationService* BrowserClient::GetPlatformNotificationService() {
  if (!notification_service_)
    notification_service_ = std::make_unique<PlatformNotificationService>();
  return notification_service_.get();
}

void BrowserClient::CheckWebNotificationAllowed(content::BrowserContext& context,
                                                const GURL& origin,
                                                std::function<void(bool)> done) {
  // This answers before it returns, so a caller must be ready for that.
  done(true);
}

NotificationPresenter* BrowserClient::GetNotificationPresenter() {
  if (!notification_presenter_) {
    // Passing a function defers the virtual call until the presenter wants the name.
    notification_presenter_ =
        std::make_unique<NotificationPresenter>([this] { return GetNotificationSenderName(); });
  }
  return notification_presenter_.get();
}

std::string BrowserClient::GetNotificationSenderName() const { return GetApplicationName(); }

}  // namespace sanvo
