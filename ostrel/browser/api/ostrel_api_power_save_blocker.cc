#include "ostrel/browser/api/ostrel_api_power_save_blocker.h"

#include <algorithm>

#include "ostrel/browser/browser.h"
#include "ostrel/common/native_module.h"

template <>
struct vexbind::Converter<os::PowerSaveBlocker::Kind> {
  static std::optional<os::PowerSaveBlocker::Kind> FromV8(v8::Isolate* isolate,
                                                          v8::Local<v8::Value> value) {
    using enum os::PowerSaveBlocker::Kind;
    const std::optional<std::string> name =
        value->IsString() ? ConvertFromV8<std::string>(isolate, value) : std::nullopt;
    if (name == "prevent-app-suspension") return kPreventAppSuspension;
    if (name == "prevent-display-sleep") return kPreventDisplaySleep;
    return std::nullopt;
  }
};

namespace ostrel::api {
namespace {

constexpr char kReason[] = "Halvek";

// Never reused within the process.
int32_t g_next_id = 0;

void Initialize(vexbind::Dictionary& exports) {
  exports.Set("powerSaveBlocker", PowerSaveBlocker::Create(exports.isolate()));
}

const NativeModule kModule("ostrel_browser_power_save_blocker", &Initialize);

}  // namespace

void PowerSaveBlocker::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("start", &PowerSaveBlocker::Start)
      .SetMethod("stop", &PowerSaveBlocker::Stop)
      .SetMethod("isStarted", &PowerSaveBlocker::IsStarted);
}

vexbind::Handle<PowerSaveBlocker> PowerSaveBlocker::Create(v8::Isolate* isolate) {
  return Init(isolate, std::make_unique<PowerSaveBlocker>());
}

int32_t PowerSaveBlocker::Start(Kind kind) {
  const int32_t id = g_next_id++;
  requests_[id] = kind;
  UpdateBlocker();
  return id;
}

bool PowerSaveBlocker::Stop(int32_t id) {
  const bool removed = requests_.erase(id) > 0;
  UpdateBlocker();
  return removed;
}

void PowerSaveBlocker::UpdateBlocker() {
  if (requests_.empty()) {
    blocker_.reset();
    return;
  }
  const bool display = std::ranges::any_of(
      requests_, [](const auto& request) { return request.second == Kind::kPreventDisplaySleep; });
  const Kind wanted = display ? Kind::kPreventDisplaySleep : Kind::kPreventAppSuspension;
  if (blocker_ && blocker_kind_ == wanted) return;

  // The new one holds before the old one lets go.
  std::unique_ptr<os::PowerSaveBlocker> replaced = std::exchange(
      blocker_, os::PowerSaveBlocker::Create(wanted, Browser::Get().GetName(), kReason));
  blocker_kind_ = wanted;
}

void PowerSaveBlocker::WillDestroy() {
  requests_.clear();
  blocker_.reset();
}

}  // namespace ostrel::api
