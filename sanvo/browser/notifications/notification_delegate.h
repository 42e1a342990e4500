#pragma once

namespace sanvo {

// Hears what became of one shown notification. Destroyed comes last, when the notification goes.
class NotificationDelegate {
 public:
  virtual ~NotificationDelegate() = default;

  virtual void NotificationDisplayed() {}
  virtual void NotificationClosed() {}
  virtual void NotificationClick() {}
  virtual void NotificationDestroyed() {}
  virtual void NotificationFailed() {}
};

}  // namespace sanvo
