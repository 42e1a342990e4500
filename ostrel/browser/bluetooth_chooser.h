#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/content/bluetooth_chooser.h"

namespace ostrel {

// Collects the devices that the engine finds for a page and, once it has looked, has the
// application choose one: the first found, unless the application answers itself.
class BluetoothChooser final : public content::BluetoothChooser {
 public:
  struct Device {
    std::string id;
    std::string name;
    int signal_strength = -1;  // Kept, never shown.
  };

  // Asks the application with the devices found. Answers whether it will call `choose` itself, with
  // a device id, or with "" for none.
  using Ask = std::function<bool(const std::vector<Device>& devices,
                                 std::function<void(const std::string& device_id)> choose)>;

  // At most this many empty looks ask the engine to look again; the next one gives up.
  static constexpr int kMaxRescans = 5;

  BluetoothChooser(Ask ask, EventHandler handler);

  const std::vector<Device>& devices() const { return devices_; }

  // content::BluetoothChooser:
  void SetAdapterPresence(AdapterPresence presence) override;
  void ShowDiscoveryState(DiscoveryState state) override;
  void AddOrUpdateDevice(const std::string& device_id, bool should_update_name,
                         const std::string& device_name, bool is_gatt_connected, bool is_paired,
                         int signal_strength) override;

 private:
  void Choose(const std::string& device_id);
  static void Select(const EventHandler& handler, const std::string& device_id);

  std::vector<Device> devices_;
  const Ask ask_;
  const EventHandler handler_;
  int rescans_ = 0;
};

}  // namespace ostrel
