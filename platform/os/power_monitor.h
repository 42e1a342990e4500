#pragma once

namespace os {

enum class PowerSource { kMains, kBattery };

class PowerObserver {
 public:
  virtual void OnPowerSourceChanged(PowerSource source) {}
  virtual void OnSuspend() {}
  virtual void OnResume() {}

 protected:
  ~PowerObserver() = default;
};

// The machine's power events, told on the UI thread. While there are observers, the system waits
// with suspending until they have heard of it.
class PowerMonitor {
 public:
  static PowerMonitor& Get();

  virtual void AddObserver(PowerObserver* observer) = 0;
  virtual void RemoveObserver(PowerObserver* observer) = 0;

 protected:
  ~PowerMonitor() = default;
};

}  // namespace os
