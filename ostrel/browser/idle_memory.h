#pragma once

#include <vector>

#include "ostrel/browser/window_list_observer.h"
#include "platform/base/timer.h"

namespace ostrel {

// Gives memory back once pages have stopped loading and windows have stopped closing for a while:
// what the allocator holds free after them, and the code and constants of the given libraries,
// much of which only start-up and loads ran. Either comes back as soon as something needs it.
class IdleMemory : public WindowListObserver {
 public:
  // `libraries` holds an address in each library, or the executable, whose code to release.
  explicit IdleMemory(std::vector<const void*> libraries);
  ~IdleMemory();

  IdleMemory(const IdleMemory&) = delete;
  IdleMemory& operator=(const IdleMemory&) = delete;

  // Something that frees much has happened, such as a page's load: waits for quiet again.
  void Schedule();

  // WindowListObserver:
  void OnWindowRemoved(NativeWindow& window) override;

 private:
  void Release();

  const std::vector<const void*> libraries_;
  base::OneShotTimer timer_;
};

}  // namespace ostrel
