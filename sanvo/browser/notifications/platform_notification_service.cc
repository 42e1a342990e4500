/*
 * Shows a page's notification once the embedder allows it, and hands the engine a function that
 * takes it back. The two sides meet in a shared link: the permission callback stores the
 * notification there, and the returned function sets the cancel flag and dismisses what is stored.
 * The answer may arrive before or after DisplayNotification returns.
 */
#include "sanvo/browser/notifications/platform_notification_service.h"

#include "sanvo/browser/browser_client.h"
#include "sanvo/browser/notifications/notification.h"
#include "sanvo/browser/notifications/notification_delegate_adapter.h"
#include "sanvo/browser/notifications/notification_presenter.h"

namespace sanvo {
namespace {

// Between a notification and the engine's way to take it back.
struct NotificationLink {
  std::weak_ptr<Notification> notification;
  bool is_cancelled = false;
};

}  // namespace

std::function<void()> PlatformNotificationService::DisplayNotification(
    content::BrowserContext& context, const GURL& origin,
    const content::PlatformNotificationData& data, const content::NotificationResources& resources,
    std::unique_ptr<content::DesktopNotificationDelegate> delegate) {
  const auto link = std::make_shared<NotificationLink>();
  // std::function needs a callable that can be copied, which a captured unique_ptr would prevent,
  // so all copies share this holder.
  const auto held =
      std::make_shared<std::unique_ptr<content::DesktopNotificationDelegate>>(std::move(delegate));
  // The link is captured weakly because the returned function is what keeps it alive: if the
  // engine drops that function before the answer comes, nothing is shown.
  CheckAllowed(
      context, origin,
      [this, link = std::weak_ptr(link), held, data,
       icon = resources.notification_icon](bool allowed) {
        // Moving the delegate out makes a second answer find null and stop below.
        std::unique_ptr<content::DesktopNotificationDelegate> delegate = std::move(*held);
        NotificationPresenter* const presenter = GetPresenter();
        // A notification that the engine took back meanwhile stays hidden.
        if (!delegate || !allowed || !presenter || link.expired() || link.lock()->is_cancelled) {
          return;
        }
        auto* const adapter = new NotificationDelegateAdapter(std::move(delegate));
        const std::weak_ptr<Notification> notification = presenter->CreateNotification(adapter);
        // Stored ahead of Show, so that a cancellation during Show already finds the notification.
        link.lock()->notification = notification;
        notification.lock()->Show(data.title, data.body, data.tag, icon);
      });
  return [link] {
    link->is_cancelled = true;
    // A notification that has already ended locks to null, so taking it back late does nothing.
    if (Notification* const notification = link->notification.lock().get()) notification->Dismiss();
  };
}

void PlatformNotificationService::CheckAllowed(content::BrowserContext& context, const GURL& origin,
                                               std::function<void(bool)> done) {
  BrowserClient::Get().CheckWebNotificationAllowed(context, origin, std::move(done));
}

NotificationPresenter* PlatformNotificationService::GetPresenter() {
  return BrowserClient::Get().GetNotificationPresenter();
}

}  // namespace sanvo
