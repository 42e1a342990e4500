/*
 * Gathers devices as the engine reports them and, when discovery goes idle, either wants another
 * look or puts the list to the application. The outcome leaves through the event handler, as
 * kRescan, kSelected with an id, or kCancelled with "".
 */
#include "ostrel/browser/bluetooth_chooser.h"

#include <algorithm>

namespace ostrel {

BluetoothChooser::BluetoothChooser(Ask ask, EventHandler handler)
    : ask_(std::move(ask)), handler_(std::move(handler)) {}

void BluetoothChooser::SetAdapterPresence(AdapterPresence presence) {
  if (presence != AdapterPresence::kPoweredOn) handler_(Event::kCancelled, "");
}

void BluetoothChooser::ShowDiscoveryState(DiscoveryState state) {
  switch (state) {
    case DiscoveryState::kFailedToStart:
      return handler_(Event::kCancelled, "");
    case DiscoveryState::kDiscovering:
      return;
    case DiscoveryState::kIdle:
      break;
  }
  // The first five idle states without a device ask for a rescan, the sixth cancels. The count is
  // never reset.
  if (devices_.empty())
    return handler_(++rescans_ <= kMaxRescans ? Event::kRescan : Event::kCancelled, "");
  // The engine destroys the chooser with its answer, so the answer must not outlive the handler.
  const EventHandler handler = handler_;
  const bool answers_itself =
      ask_(devices_, [handler](const std::string& id) { Select(handler, id); });
  // Only for false: after true, the chooser may already be gone, so no member is read.
  if (!answers_itself) Choose(devices_.front().id);
}

void BluetoothChooser::AddOrUpdateDevice(const std::string& device_id, bool should_update_name,
                                         const std::string& device_name, bool is_gatt_connected,
                                         bool is_paired, int signal_strength) {
  const auto known =
      std::ranges::find(devices_, device_id, [](const Device& device) { return device.id; });
  // A new device keeps its name whatever should_update_name says.
  if (known == devices_.end()) return devices_.push_back({device_id, device_name, signal_strength});
  if (should_update_name) known->name = device_name;
  // -1 stands for no reading, so the last known strength stays.
  if (signal_strength != -1) known->signal_strength = signal_strength;
}

void BluetoothChooser::Choose(const std::string& device_id) { Select(handler_, device_id); }

void BluetoothChooser::Select(const EventHandler& handler, const std::string& device_id) {
  handler(device_id.empty() ? Event::kCancelled : Event::kSelected, device_id);
}

}  // namespace ostrel
