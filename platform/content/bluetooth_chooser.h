#pragma once

#include <functional>
#include <string>

namespace content {

// What the engine tells a chooser of Bluetooth devices that a page asked for, and what the chooser
// tells it back through its event handler. The engine destroys the chooser once it has an answer,
// or when the page goes.
class BluetoothChooser {
 public:
  enum class Event { kCancelled = 1, kSelected = 2, kRescan = 3 };
  enum class AdapterPresence { kAbsent, kPoweredOff, kPoweredOn };
  enum class DiscoveryState { kFailedToStart, kDiscovering, kIdle };

  // The device id is empty unless the event is kSelected.
  using EventHandler = std::function<void(Event event, const std::string& device_id)>;

  virtual ~BluetoothChooser() = default;

  virtual bool CanAskForScanningPermission() { return true; }
  virtual void SetAdapterPresence(AdapterPresence presence) = 0;
  virtual void ShowDiscoveryState(DiscoveryState state) = 0;
  // A signal strength of -1 is none.
  virtual void AddOrUpdateDevice(const std::string& device_id, bool should_update_name,
                                 const std::string& device_name, bool is_gatt_connected,
                                 bool is_paired, int signal_strength) = 0;
};

}  // namespace content
