#pragma once

#include <memory>
#include <string>

#include "platform/base/lifetime.h"
#include "platform/ui/image.h"

namespace sanvo {

class NotificationDelegate;
class NotificationPresenter;

// One notification of the presenter's. It ends when the desktop reports it clicked, closed or
// failed, or when it is dismissed, and tells its delegate so.
class Notification {
 public:
  Notification(NotificationDelegate* delegate, NotificationPresenter* presenter)
      : delegate_(delegate), presenter_(presenter) {}
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;
  // Tells the delegate destroyed.
  virtual ~Notification();

  // The tag is not used: each notification is a new one.
  virtual void Show(const std::string& title, const std::string& body, const std::string& tag,
                    const gfx::Image& icon) = 0;
  // Takes it off the desktop, tells the delegate closed and destroys it.
  virtual void Dismiss() = 0;

  NotificationDelegate* delegate() const { return delegate_; }
  NotificationPresenter* presenter() const { return presenter_; }
  std::weak_ptr<Notification> GetWeakPtr() { return lifetime_.Weak(this); }

 protected:
  // Removes it from the presenter, which deletes it.
  void Destroy();

 private:
  NotificationDelegate* const delegate_;
  NotificationPresenter* const presenter_;
  base::Lifetime lifetime_;
};

}  // namespace sanvo
