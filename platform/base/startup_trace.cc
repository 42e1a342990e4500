/*
 * Remembers the steps already printed in one set for the whole process, under a mutex, so threads
 * may mark steps concurrently.
 */
#include "platform/base/startup_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace base {

void MarkStartup(std::string_view step) {
  // Read at the first call; later changes to the environment have no effect.
  static const bool kEnabled = std::getenv("HALVEK_STARTUP_TRACE") != nullptr;
  if (!kEnabled) return;
  static std::mutex lock;
  static std::set<std::string, std::less<>> marked;
  const std::lock_guard hold(lock);
  if (marked.contains(step)) return;
  marked.emplace(step);
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  // The precision bounds the read, as a view need not be terminated.
  std::fprintf(stderr, "startup %.*s %.3f\n", static_cast<int>(step.size()), step.data(),
               std::chrono::duration<double, std::milli>(since_epoch).count());
}

}  // namespace base
