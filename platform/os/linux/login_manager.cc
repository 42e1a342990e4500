#include "platform/os/linux/login_manager.h"

#include <QDBusConnection>

#include "platform/base/logging.h"
#include "platform/os/linux/dbus_reply.h"

namespace os::login_manager {

void Inhibit(const QString& what, const QString& who, const QString& why, InhibitMode mode,
             std::function<void(QDBusUnixFileDescriptor lock)> done) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Inhibit");
  call << what << who << why << QString(mode == InhibitMode::kDelay ? "delay" : "block");
  OnReply(QDBusConnection::systemBus().asyncCall(call),
          [what, done = std::move(done)](const QDBusMessage& reply) {
            if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != "h") {
              LOG(WARNING) << "Cannot inhibit \"" << what.toStdString()
                           << "\": " << reply.errorMessage().toStdString();
              done({});
              return;
            }
            done(reply.arguments()[0].value<QDBusUnixFileDescriptor>());
          });
}

}  // namespace os::login_manager
