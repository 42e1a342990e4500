/*
 * Forwards a notification's events to the page's delegate, which it owns. It frees itself in
 * NotificationDestroyed, so it must be allocated with new and nothing else may delete it.
 */
#pragma once

#include <memory>

#include "platform/content/platform_notification_service.h"
#include "sanvo/browser/notifications/notification_delegate.h"

namespace sanvo {

// Tells the page what became of its notification, and goes with the notification.
class NotificationDelegateAdapter final : public NotificationDelegate {
 public:
  explicit NotificationDelegateAdapter(
      std::unique_ptr<content::DesktopNotificationDelegate> delegate)
      : delegate_(std::move(delegate)) {}

  void NotificationDisplayed() override { delegate_->NotificationDisplayed(); }
  void NotificationClosed() override { delegate_->NotificationClosed(); }
  void NotificationClick() override { delegate_->NotificationClick(); }
  // The page's delegate goes too, so this has to be the last call made on the adapter.
  void NotificationDestroyed() override { delete this; }

 private:
  const std::unique_ptr<content::DesktopNotificationDelegate> delegate_;
};

}  // namespace sanvo
