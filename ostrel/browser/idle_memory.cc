#include "ostrel/browser/idle_memory.h"

#include "ostrel/browser/window_list.h"
#include "platform/base/task_runner.h"
#include "platform/os/memory_info.h"

namespace ostrel {
namespace {

// Long enough for the pages that a start or a click opens to have loaded one after the other.
constexpr std::chrono::seconds kQuiet{3};

}  // namespace

IdleMemory::IdleMemory(std::vector<const void*> libraries) : libraries_(std::move(libraries)) {
  WindowList::AddObserver(this);
}

IdleMemory::~IdleMemory() { WindowList::RemoveObserver(this); }

void IdleMemory::Schedule() {
  timer_.Start(kQuiet, [this] { Release(); });
}

void IdleMemory::OnWindowRemoved(NativeWindow&) { Schedule(); }

void IdleMemory::Release() {
  // Code that runs again comes back from the page cache, sixteen pages to a fault.
  for (const void* library : libraries_) os::ReleaseReadOnlySegments(library);
  // Trimming a large heap takes tens of milliseconds, which the UI thread need not wait for.
  base::FileThread().PostTask(&os::ReleaseFreeMemory);
}

}  // namespace ostrel
