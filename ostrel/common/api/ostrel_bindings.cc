/*
 * Adds native methods to the `process` object: crashing, hanging, logging and memory figures,
 * along with version strings. It also links scripts to libuv: `activateUvLoop` signals an async
 * handle, and the callback on the default loop then opens and closes a Node callback scope. The
 * method bound for this captures `this`, so the bindings object has to outlive the scripts that
 * can call it.
 */
#include "ostrel/common/api/ostrel_bindings.h"

#include <node.h>

#include <iostream>
#include <thread>

#include "ostrel/common/ostrel_version.h"
#include "platform/base/logging.h"
#include "platform/base/process.h"
#include "platform/os/memory_info.h"
#include "sanvo/common/application_info.h"

namespace ostrel {
namespace {

void FatalErrorCallback(const char* location, const char* message) {
  LOG(ERROR) << "Fatal error in V8: " << (location ? location : "") << ' ' << message;
  base::Crash();
}

void Hang() {
  while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
}

void Log(const std::string& message) { std::cout << message << std::endl; }

vexbind::Dictionary GetProcessMemoryInfo(v8::Isolate* isolate) {
  const os::ProcessMemoryInfo info = os::GetProcessMemoryInfo();
  auto result = vexbind::Dictionary::CreateEmpty(isolate);
  result.Set("workingSetSize", info.resident).Set("peakWorkingSetSize", info.peak_resident);
  // A private size of zero leaves out both keys, so a script may find neither.
  if (info.private_memory)
    result.Set("privateBytes", info.private_memory).Set("sharedBytes", info.shared_memory);
  return result;
}

vexbind::Dictionary GetSystemMemoryInfo(v8::Isolate* isolate) {
  const std::optional<os::SystemMemoryInfo> info = os::GetSystemMemoryInfo();
  if (!info) throw vexbind::Error("Unable to retrieve system memory information");
  return vexbind::Dictionary::CreateEmpty(isolate)
      .Set("total", info->total)
      .Set("availPhys", info->available)
      .Set("swapTotal", info->swap_total)
      .Set("swapFree", info->swap_free);
}

}  // namespace

OstrelBindings::OstrelBindings() {
  // The loop keeps this handle's address, so the object must stay where it is while the handle is
  // open.
  uv_async_init(uv_default_loop(), &call_next_tick_, &OnCallNextTick);
}

void OstrelBindings::BindTo(vexbind::Dictionary& process) {
  process.isolate()->SetFatalErrorHandler(&FatalErrorCallback);
  process.SetMethod("crash", &base::Crash)
      .SetMethod("hang", &Hang)
      .SetMethod("log", &Log)
      .SetMethod("getProcessMemoryInfo", &GetProcessMemoryInfo)
      .SetMethod("getSystemMemoryInfo", &GetSystemMemoryInfo)
      .SetMethod("activateUvLoop", [this] { ActivateUVLoop(); });

  if (auto versions = process.Get<vexbind::Dictionary>("versions")) {
    versions->Set("Halvek", sanvo::GetApplicationVersion())
        .Set("ostrel-shell", sanvo::GetApplicationVersion())
        .Set("chrome", kChromeVersion);
  }
}

// libuv may merge several sends made before the loop gets to the handle into one callback, so
// calls must not be counted on to match callbacks.
void OstrelBindings::ActivateUVLoop() { uv_async_send(&call_next_tick_); }

void OstrelBindings::OnCallNextTick(uv_async_t*) {
  v8::Isolate* const isolate = v8::Isolate::GetCurrent();
  const v8::HandleScope handles(isolate);
  // Closing the scope does the work, so the empty body is intended. It is declared after `handles`
  // and therefore closes first, while the handle to its resource object is still valid.
  const node::CallbackScope runs_ticks_as_it_closes(isolate, v8::Object::New(isolate), {0, 0});
}

}  // namespace ostrel
