#pragma once

#include <memory>

#include "ostrel/browser/api/trackable_object.h"
#include "platform/os/power_monitor.h"
#include "platform/os/suspend_delay.h"

namespace ostrel::api {

// Tells scripts of the power source, and of suspending and resuming. The system waits with
// suspending until "suspend" has been emitted.
class PowerMonitor final : public TrackableObject<PowerMonitor>, private os::PowerObserver {
 public:
  static constexpr char kClassName[] = "PowerMonitor";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {}
  static vexbind::Handle<PowerMonitor> Create(v8::Isolate* isolate);

 private:
  void AfterInit() override;
  void WillDestroy() override;

  // os::PowerObserver:
  void OnPowerSourceChanged(os::PowerSource source) override;
  void OnSuspend() override;
  void OnResume() override;

  std::unique_ptr<os::SuspendDelay> delay_;
};

}  // namespace ostrel::api
