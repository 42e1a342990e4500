#include "ostrel/browser/api/ostrel_api_power_monitor.h"

#include "ostrel/browser/browser.h"
#include "ostrel/common/native_module.h"

namespace ostrel::api {
namespace {

constexpr char kReason[] = "Halvek";

void Initialize(vexbind::Dictionary& exports) {
  exports.Set("powerMonitor", PowerMonitor::Create(exports.isolate()))
      .Set("PowerMonitor", PowerMonitor::GetConstructor(exports.isolate()));
}

const NativeModule kModule("ostrel_browser_power_monitor", &Initialize);

std::unique_ptr<os::SuspendDelay> DelaySuspending() {
  return os::SuspendDelay::Create(Browser::Get().GetName(), kReason);
}

}  // namespace

vexbind::Handle<PowerMonitor> PowerMonitor::Create(v8::Isolate* isolate) {
  if (!Browser::Get().is_ready()) {
    throw vexbind::Error("Cannot initialize \"power-monitor\" module before app is ready");
  }
  return Init(isolate, std::make_unique<PowerMonitor>());
}

void PowerMonitor::AfterInit() {
  os::PowerMonitor::Get().AddObserver(this);
  delay_ = DelaySuspending();
}

void PowerMonitor::WillDestroy() {
  os::PowerMonitor::Get().RemoveObserver(this);
  delay_.reset();
}

void PowerMonitor::OnPowerSourceChanged(os::PowerSource source) {
  Emit(source == os::PowerSource::kBattery ? "on-battery" : "on-ac");
}

void PowerMonitor::OnSuspend() {
  Emit("suspend");
  delay_.reset();
}

void PowerMonitor::OnResume() {
  if (!delay_) delay_ = DelaySuspending();
  Emit("resume");
}

}  // namespace ostrel::api
