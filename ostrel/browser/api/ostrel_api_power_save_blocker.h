#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "ostrel/browser/api/trackable_object.h"
#include "platform/os/power_save_blocker.h"

namespace ostrel::api {

// Keeps the system, or also the display, awake while scripts ask for it. Requests of both kinds may
// overlap; one system blocker of the strongest kind asked for covers them all.
class PowerSaveBlocker final : public TrackableObject<PowerSaveBlocker> {
 public:
  using Kind = os::PowerSaveBlocker::Kind;

  static constexpr char kClassName[] = "PowerSaveBlocker";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static vexbind::Handle<PowerSaveBlocker> Create(v8::Isolate* isolate);

 private:
  int32_t Start(Kind kind);
  bool Stop(int32_t id);
  bool IsStarted(int32_t id) const { return requests_.contains(id); }

  void UpdateBlocker();

  void WillDestroy() override;

  std::unique_ptr<os::PowerSaveBlocker> blocker_;
  Kind blocker_kind_ = Kind::kPreventAppSuspension;
  std::map<int32_t, Kind> requests_;
};

}  // namespace ostrel::api
