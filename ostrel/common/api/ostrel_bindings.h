#pragma once

#include <uv.h>

#include "vexbind/dictionary.h"

namespace ostrel {

// The runtime's native members of `process`.
class OstrelBindings {
 public:
  OstrelBindings();

  void BindTo(vexbind::Dictionary& process);

 private:
  // Has Node's ticks and the microtasks run in the next pass of its loop.
  void ActivateUVLoop();
  static void OnCallNextTick(uv_async_t* handle);

  uv_async_t call_next_tick_;
};

}  // namespace ostrel
