/*
 * Ends a notification's life: Destroy has the presenter drop it, and the destructor then informs
 * the delegate, if there is one.
 */
#include "sanvo/browser/notifications/notification.h"

#include "sanvo/browser/notifications/notification_delegate.h"
#include "sanvo/browser/notifications/notification_presenter.h"

namespace sanvo {

Notification::~Notification() {
  lifetime_.Invalidate();
  if (delegate_) delegate_->NotificationDestroyed();
}

void Notification::Destroy() { presenter_->RemoveNotification(this); }

}  // namespace sanvo
