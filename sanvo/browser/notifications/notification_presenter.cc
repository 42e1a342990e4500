#include "sanvo/browser/notifications/notification_presenter.h"

#include "sanvo/browser/notifications/desktop_notification.h"

namespace sanvo {

NotificationPresenter::NotificationPresenter(std::function<std::string()> sender_name)
    : sender_name_(std::move(sender_name)) {}

NotificationPresenter::~NotificationPresenter() {
  // A delegate that hears of the end may remove others.
  while (!notifications_.empty()) notifications_.extract(notifications_.begin());
}

std::weak_ptr<Notification> NotificationPresenter::CreateNotification(
    NotificationDelegate* delegate) {
  std::unique_ptr<Notification> notification = CreateNotificationObject(delegate);
  Notification* const key = notification.get();
  notifications_[key] = std::move(notification);
  return key->GetWeakPtr();
}

void NotificationPresenter::RemoveNotification(Notification* notification) {
  // Out of the map first, as its destructor tells the delegate.
  auto removed = notifications_.extract(notification);
}

std::unique_ptr<Notification> NotificationPresenter::CreateNotificationObject(
    NotificationDelegate* delegate) {
  return std::make_unique<DesktopNotification>(delegate, this, sender_name_());
}

}  // namespace sanvo
