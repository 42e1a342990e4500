/*
 * Shows a desktop notification through the session bus and turns the server's answers into events
 * for the listener. The constructor subscribes to the signals and then sends the message. The
 * reply brings the id by which later signals are recognized, and a click or a close ends it.
 * Events reach the listener as tasks on the UI thread, never from inside a D-Bus callback.
 */
#include "platform/ui/notification.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QPointer>

#include "platform/base/lifetime.h"
#include "platform/base/task_runner.h"
#include "platform/os/linux/dbus_reply.h"
#include "platform/ui/qt/image_conversions.h"
#include "platform/ui/toolkit.h"

namespace ui {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr int kServersOwnTimeout = -1;

// Returns without waiting. Withdraw() drops the pending call, and with it any error.
QDBusPendingCall Call(const QString& method, const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, method);
  message.setArguments(arguments);
  return QDBusConnection::sessionBus().asyncCall(message);
}

void Withdraw(uint id) { Call("CloseNotification", {id}); }

// The server reads these fields by position and type, so their order is fixed and the row length
// is narrowed to a 32-bit int. RGBA8888 puts the bytes in the order red, green, blue, alpha on
// every machine. A picture of 128 by 128 has rows of 512 bytes, 65536 bytes in all.
QVariant ToImageHint(const gfx::Image& icon) {
  const QImage bitmap =
      gfx::ToQIcon(icon).pixmap(128).toImage().convertToFormat(QImage::Format_RGBA8888);
  QDBusArgument hint;
  hint.beginStructure();
  hint << bitmap.width() << bitmap.height() << int(bitmap.bytesPerLine()) << /*has_alpha=*/true
       << /*bits_per_sample=*/8 << /*channels=*/4
       << QByteArray(reinterpret_cast<const char*>(bitmap.constBits()), bitmap.sizeInBytes());
  hint.endStructure();
  return QVariant::fromValue(hint);
}

QDBusPendingCall Notify(const Notification::Contents& contents) {
  QVariantMap hints;
  if (!contents.icon.IsEmpty()) hints["image-data"] = ToImageHint(contents.icon);
  hints["desktop-entry"] = QString::fromStdString(GetDesktopFileId());
  // The text is escaped because servers may read the body as markup. The "default" action is what
  // makes a click on the message itself come back as ActionInvoked.
  return Call("Notify", {QString::fromStdString(contents.app_name), /*replaces_id=*/0u,
                         /*app_icon=*/QString(), QString::fromStdString(contents.title),
                         QString::fromStdString(contents.text).toHtmlEscaped(),
                         /*actions=*/QStringList{"default", ""}, hints, kServersOwnTimeout});
}

class DesktopNotification final : public QObject, public Notification {
  Q_OBJECT

 public:
  DesktopNotification(const Contents& contents, std::function<void(Event)> listener)
      : listener_(std::move(listener)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The server's signals tell of every program's messages, so the slots compare ids.
    // ActionInvoked also carries the action's name, which the slot leaves out since there is only
    // one.
    bus.connect(kService, kPath, kService, "ActionInvoked", this, SLOT(OnActionInvoked(uint)));
    bus.connect(kService, kPath, kService, "NotificationClosed", this, SLOT(OnClosed(uint)));

    // The reply may come after this object has gone, and then only its id can end the message.
    os::OnReply(Notify(contents), [self = QPointer(this)](const QDBusMessage& message) {
      const QDBusPendingReply<uint> reply = message;
      if (self) {
        // An error becomes id 0, which OnReply() reports as kFailed.
        self->OnReply(reply.isValid() ? reply.value() : 0);
      } else if (reply.isValid()) {
        Withdraw(reply.value());
      }
    });
  }

  ~DesktopNotification() override {
    // The id is 0 before the reply, after a failure and once the message has ended. In the first
    // case the reply handler withdraws it.
    if (id_) Withdraw(id_);
  }

 private Q_SLOTS:
  void OnActionInvoked(uint id) { End(id, Event::kClicked); }
  void OnClosed(uint id) { End(id, Event::kClosed); }

 private:
  void OnReply(uint id) {
    id_ = id;
    Report(id ? Event::kShown : Event::kFailed);
  }

  void End(uint id, Event event) {
    // Clearing the id makes the first end the only one. With id 7, a click reports kClicked, and
    // the NotificationClosed for 7 that follows is ignored.
    if (!id_ || id != id_) return;
    id_ = 0;
    Report(event);
  }

  void Report(Event event) {
    // The task holds its own copy of the listener, and posting it lets the listener destroy this
    // object without returning into one of its methods.
    base::UiThread().PostTask(lifetime_.Guard(std::bind_front(listener_, event)));
  }

  const std::function<void(Event)> listener_;
  uint id_ = 0;  // While it shows.
  base::Lifetime lifetime_;
};

}  // namespace

std::unique_ptr<Notification> Notification::Show(const Contents& contents,
                                                 std::function<void(Event)> listener) {
  return std::make_unique<DesktopNotification>(contents, std::move(listener));
}

}  // namespace ui

#include "notification.moc"
