#include "platform/os/power_monitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <optional>

#include "platform/base/lifetime.h"
#include "platform/base/observer_list.h"
#include "platform/base/task_runner.h"
#include "platform/os/linux/dbus_reply.h"
#include "platform/os/linux/login_manager.h"

namespace os {
namespace {

constexpr char kUPower[] = "org.freedesktop.UPower";
constexpr char kUPowerPath[] = "/org/freedesktop/UPower";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";
constexpr char kOnBattery[] = "OnBattery";

// Hears logind of sleep and UPower of the power source, while anybody listens.
class DesktopPowerMonitor final : public QObject, public PowerMonitor {
  Q_OBJECT

 public:
  void AddObserver(PowerObserver* observer) override {
    if (observers_.empty()) Start();
    observers_.AddObserver(observer);
  }

  void RemoveObserver(PowerObserver* observer) override {
    if (observers_.empty()) return;
    observers_.RemoveObserver(observer);
    if (observers_.empty()) Stop();
  }

 private Q_SLOTS:
  void OnPrepareForSleep(bool suspending) {
    Tell(suspending ? &PowerObserver::OnSuspend : &PowerObserver::OnResume);
  }

  void OnPropertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated) {
    if (interface != kUPower) return;
    if (changed.contains(kOnBattery)) {
      SetSource(changed[kOnBattery].toBool());
    } else if (invalidated.contains(kOnBattery)) {
      AskSource();
    }
  }

 private:
  void Start() {
    QDBusConnection bus = QDBusConnection::systemBus();
    bus.connect(login_manager::kService, login_manager::kPath, login_manager::kInterface,
                "PrepareForSleep", this, SLOT(OnPrepareForSleep(bool)));
    bus.connect(kUPower, kUPowerPath, kProperties, "PropertiesChanged", this,
                SLOT(OnPropertiesChanged(QString, QVariantMap, QStringList)));
    AskSource();
  }

  void Stop() {
    QDBusConnection bus = QDBusConnection::systemBus();
    bus.disconnect(login_manager::kService, login_manager::kPath, login_manager::kInterface,
                   "PrepareForSleep", this, SLOT(OnPrepareForSleep(bool)));
    bus.disconnect(kUPower, kUPowerPath, kProperties, "PropertiesChanged", this,
                   SLOT(OnPropertiesChanged(QString, QVariantMap, QStringList)));
    lifetime_.Invalidate();
    on_battery_.reset();
  }

  // Without UPower the source stays unknown, and nothing is told.
  void AskSource() {
    QDBusMessage call = QDBusMessage::createMethodCall(kUPower, kUPowerPath, kProperties, "Get");
    call << QString(kUPower) << QString(kOnBattery);
    OnReply(QDBusConnection::systemBus().asyncCall(call),
            lifetime_.Guard([this](const QDBusMessage& reply) {
              if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != "v") return;
              const QVariant value = reply.arguments()[0].value<QDBusVariant>().variant();
              if (!on_battery_ && value.typeId() == QMetaType::Bool) on_battery_ = value.toBool();
            }));
  }

  // A change that comes before the first answer counts as one.
  void SetSource(bool on_battery) {
    if (std::exchange(on_battery_, on_battery) == on_battery) return;
    Tell(&PowerObserver::OnPowerSourceChanged,
         on_battery ? PowerSource::kBattery : PowerSource::kMains);
  }

  // Observers run in tasks of their own, not beneath Qt's delivery.
  template <typename... Args>
  void Tell(void (PowerObserver::*method)(Args...), Args... args) {
    base::UiThread().PostTask(
        lifetime_.Guard([this, method, args...] { observers_.Notify(method, args...); }));
  }

  base::ObserverList<PowerObserver> observers_;
  std::optional<bool> on_battery_;
  base::Lifetime lifetime_;
};

}  // namespace

PowerMonitor& PowerMonitor::Get() {
  static DesktopPowerMonitor& monitor = *new DesktopPowerMonitor;
  return monitor;
}

}  // namespace os

#include "power_monitor.moc"
