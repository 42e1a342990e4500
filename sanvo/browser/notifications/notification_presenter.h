#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace sanvo {

class Notification;
class NotificationDelegate;

// Keeps the notifications that are showing, and deletes those that are left with it.
class NotificationPresenter {
 public:
  // `sender_name` is asked for each notification, as the application may rename itself.
  explicit NotificationPresenter(std::function<std::string()> sender_name);
  NotificationPresenter(const NotificationPresenter&) = delete;
  NotificationPresenter& operator=(const NotificationPresenter&) = delete;
  virtual ~NotificationPresenter();

  // The notification, not yet shown, that will tell `delegate` what becomes of it.
  std::weak_ptr<Notification> CreateNotification(NotificationDelegate* delegate);
  void RemoveNotification(Notification* notification);

  size_t size() const { return notifications_.size(); }

 protected:
  virtual std::unique_ptr<Notification> CreateNotificationObject(NotificationDelegate* delegate);

  const std::function<std::string()> sender_name_;

 private:
  std::map<Notification*, std::unique_ptr<Notification>> notifications_;
};

}  // namespace sanvo
