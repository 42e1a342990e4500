/*
 * Passes the desktop's events to the delegate and ends the notification once. Dismiss and OnEvent
 * share ended_: whichever sets it first reports the outcome and calls Destroy.
 */
#include "sanvo/browser/notifications/desktop_notification.h"

#include "sanvo/browser/notifications/notification_delegate.h"

namespace sanvo {

using Event = ui::Notification::Event;

void DesktopNotification::Show(const std::string& title, const std::string& body,
                               const std::string& tag, const gfx::Image& icon) {
  shown_ =
      ui::Notification::Show({.app_name = sender_name_, .title = title, .text = body, .icon = icon},
                             [this](Event event) { OnEvent(event); });
}

void DesktopNotification::Dismiss() {
  // The flag is set before the delegate hears anything, so a delegate that calls Dismiss from its
  // handler returns here instead of destroying twice.
  if (std::exchange(ended_, true)) return;
  shown_.reset();
  delegate()->NotificationClosed();
  Destroy();
}

void DesktopNotification::OnEvent(Event event) {
  if (event == Event::kShown) return delegate()->NotificationDisplayed();
  if (std::exchange(ended_, true)) return;
  switch (event) {
    case Event::kClicked:
      delegate()->NotificationClick();
      break;
    case Event::kClosed:
      delegate()->NotificationClosed();
      break;
    case Event::kFailed:
    case Event::kShown:
      delegate()->NotificationFailed();
      break;
  }
  // This deletes the object, so no member may be touched afterwards.
  Destroy();
}

}  // namespace sanvo
