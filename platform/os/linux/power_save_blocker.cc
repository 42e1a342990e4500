#include "platform/os/power_save_blocker.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <vector>

#include "platform/base/logging.h"
#include "platform/os/linux/dbus_reply.h"
#include "platform/os/linux/login_manager.h"

namespace os {
namespace {

constexpr char kScreenSaver[] = "org.freedesktop.ScreenSaver";
constexpr char kScreenSaverPath[] = "/org/freedesktop/ScreenSaver";

QDBusMessage ScreenSaverCall(const QString& method) {
  return QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPath, kScreenSaver, method);
}

// What one blocker holds, and what answers bring it later.
struct Holdings {
  void Release() {
    locks.clear();
    for (const uint cookie : std::exchange(cookies, {})) {
      QDBusConnection::sessionBus().asyncCall(ScreenSaverCall("UnInhibit") << cookie);
    }
  }

  std::vector<QDBusUnixFileDescriptor> locks;
  std::vector<uint> cookies;  // Of the screen saver.
};

// Lets the holdings of a blocker go only once every request made so far is answered. So a blocker
// that replaces another holds before the other lets go.
class Releases {
 public:
  static Releases& Get() {
    static Releases& releases = *new Releases;
    return releases;
  }

  void Asked() { ++unanswered_; }

  void Answered() {
    if (--unanswered_ == 0) Flush();
  }

  void Add(std::shared_ptr<Holdings> holdings) {
    waiting_.push_back(std::move(holdings));
    if (unanswered_ == 0) Flush();
  }

 private:
  void Flush() {
    for (const std::shared_ptr<Holdings>& holdings : std::exchange(waiting_, {})) {
      holdings->Release();
    }
  }

  int unanswered_ = 0;
  std::vector<std::shared_ptr<Holdings>> waiting_;
};

class DesktopPowerSaveBlocker final : public PowerSaveBlocker {
 public:
  DesktopPowerSaveBlocker(Kind kind, const QString& application, const QString& reason) {
    const bool display = kind == Kind::kPreventDisplaySleep;
    Releases::Get().Asked();
    login_manager::Inhibit(display ? "sleep:idle" : "sleep", application, reason,
                           login_manager::InhibitMode::kBlock,
                           [holdings = holdings_](QDBusUnixFileDescriptor lock) {
                             if (lock.isValid()) holdings->locks.push_back(std::move(lock));
                             Releases::Get().Answered();
                           });
    if (display) InhibitScreenSaver(application, reason);
  }

  ~DesktopPowerSaveBlocker() override { Releases::Get().Add(std::move(holdings_)); }

 private:
  void InhibitScreenSaver(const QString& application, const QString& reason) {
    Releases::Get().Asked();
    OnReply(QDBusConnection::sessionBus().asyncCall(ScreenSaverCall("Inhibit")
                                                    << application << reason),
            [holdings = holdings_](const QDBusMessage& reply) {
              if (reply.type() == QDBusMessage::ReplyMessage && reply.signature() == "u") {
                holdings->cookies.push_back(reply.arguments()[0].toUInt());
              } else {
                LOG(WARNING) << "Cannot keep the screen saver off: "
                             << reply.errorMessage().toStdString();
              }
              Releases::Get().Answered();
            });
  }

  std::shared_ptr<Holdings> holdings_ = std::make_shared<Holdings>();
};

}  // namespace

std::unique_ptr<PowerSaveBlocker> PowerSaveBlocker::Create(Kind kind,
                                                           const std::string& application,
                                                           const std::string& reason) {
  return std::make_unique<DesktopPowerSaveBlocker>(kind, QString::fromStdString(application),
                                                   QString::fromStdString(reason));
}

}  // namespace os
