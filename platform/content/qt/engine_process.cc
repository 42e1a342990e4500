// The engine starts this executable for its child processes, so that they have our crash handler
// and our stand-ins for library functions.

#include <QCoreApplication>
#include <algorithm>
#include <ctime>
#include <string_view>

#include "platform/content/content_main.h"

namespace QtWebEngineCore {
int processMain(int argc, const char** argv);
}

namespace sandbox {
tm* localtime_override(const time_t* time);
tm* localtime64_override(const time_t* time);
tm* localtime_r_override(const time_t* time, tm* result);
tm* localtime64_r_override(const time_t* time, tm* result);
}  // namespace sandbox

// A sandboxed renderer cannot read the time zone; the engine's versions ask the browser for it.
// Elsewhere they call the C library's.
extern "C" {
[[gnu::visibility("default")]] tm* localtime(const time_t* time) noexcept {
  return sandbox::localtime_override(time);
}
[[gnu::visibility("default")]] tm* localtime64(const time_t* time) noexcept {
  return sandbox::localtime64_override(time);
}
[[gnu::visibility("default")]] tm* localtime_r(const time_t* time, tm* result) noexcept {
  return sandbox::localtime_r_override(time, result);
}
[[gnu::visibility("default")]] tm* localtime64_r(const time_t* time, tm* result) noexcept {
  return sandbox::localtime64_r_override(time, result);
}
}

namespace content {

bool IsEngineProcessType(std::string_view process_type) {
  constexpr std::string_view kTypes[] = {"zygote",  "renderer", "gpu-process",
                                         "utility", "ppapi",    "ppapi-broker"};
  return std::ranges::find(kTypes, process_type) != std::end(kTypes);
}

int RunEngineProcess(int argc, const char** argv) {
  QCoreApplication application(argc, const_cast<char**>(argv));
  return QtWebEngineCore::processMain(argc, argv);
}

}  // namespace content
