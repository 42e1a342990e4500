#include "platform/content/qt/page/notifications.h"

#include <QPointer>
#include <QWebEngineNotification>

#include "platform/content/browser_context.h"
#include "platform/content/content_browser_client.h"
#include "platform/content/platform_notification_service.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/devtools/devtools_target.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/qt_page.h"
#include "platform/ui/qt/image_conversions.h"

namespace content {
namespace {

// Owns the engine's notification, which tells the page what the desktop did with it.
class EngineNotification final : public DesktopNotificationDelegate {
 public:
  explicit EngineNotification(QWebEngineNotification* notification) : notification_(notification) {}

  // This may go while the engine's notification is in a signal of its own.
  ~EngineNotification() override {
    if (notification_) notification_->deleteLater();
  }

  void NotificationDisplayed() override {
    if (notification_) notification_->show();
  }
  void NotificationClosed() override {
    if (notification_) notification_->close();
  }
  void NotificationClick() override {
    if (notification_) notification_->click();
  }

 private:
  const QPointer<QWebEngineNotification> notification_;
};

void Present(const std::weak_ptr<EngineProfile>& profile,
             std::unique_ptr<QWebEngineNotification> notification) {
  PlatformNotificationService* const service = GetBrowserClient().GetPlatformNotificationService();
  if (profile.expired() || !service) return;

  QWebEngineNotification* const engine_notification = notification.release();
  std::function<void()> cancel = service->DisplayNotification(
      profile.lock()->context(), ToGURL(engine_notification->origin()),
      {.title = engine_notification->title().toStdString(),
       .body = engine_notification->message().toStdString(),
       .tag = engine_notification->tag().toStdString()},
      {.notification_icon = gfx::FromQImage(engine_notification->icon())},
      std::make_unique<EngineNotification>(engine_notification));
  QObject::connect(engine_notification, &QWebEngineNotification::closed, engine_notification,
                   [cancel = std::move(cancel)]() mutable {
                     if (cancel) std::exchange(cancel, nullptr)();
                   });
}

}  // namespace

void Notifications::ProfileCreated(EngineProfile& profile) {
  profile.qt_profile().setNotificationPresenter(
      [profile = profile.GetWeakPtr()](std::unique_ptr<QWebEngineNotification> notification) {
        Present(profile, std::move(notification));
      });
}

void Notifications::TargetAttached(DevToolsTarget& target) {
  if (!target.has_frames() || !target.page()) return;
  target.On("Page.frameNavigated", [page = target.page()->GetWeakPtr()](const base::Value& event) {
    const QUrl origin = ToQUrl(UrlAt(base::At(event, "frame"), "securityOrigin"));
    if (!page.expired() && origin.isValid()) {
      page.lock()->qt_page().setFeaturePermission(origin, QtPage::Notifications,
                                                  QtPage::PermissionGrantedByUser);
    }
  });
}

}  // namespace content
