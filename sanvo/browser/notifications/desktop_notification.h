#pragma once

#include <memory>

#include "platform/ui/notification.h"
#include "sanvo/browser/notifications/notification.h"
#include "sanvo/browser/notifications/notification_presenter.h"

namespace sanvo {

// A notification that the desktop's notification service shows.
class DesktopNotification final : public Notification {
 public:
  DesktopNotification(NotificationDelegate* delegate, NotificationPresenter* presenter,
                      std::string sender_name)
      : Notification(delegate, presenter), sender_name_(std::move(sender_name)) {}

  void Show(const std::string& title, const std::string& body, const std::string& tag,
            const gfx::Image& icon) override;
  void Dismiss() override;

 private:
  void OnEvent(ui::Notification::Event event);

  const std::string sender_name_;
  std::unique_ptr<ui::Notification> shown_;
  bool ended_ = false;  // The delegate may end it again while it hears of the end.
};

}  // namespace sanvo
