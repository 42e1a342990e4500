#pragma once

#include "vexbind/dictionary.h"

namespace ostrel {

// Makes a module known to process.binding(). Define one beside the module's code:
//
//   const NativeModule kModule("ostrel_browser_app", &Initialize);
class NativeModule {
 public:
  using Initializer = void (*)(vexbind::Dictionary& exports);
  // Whether Node's worker threads may use the module too. It must then touch nothing of the UI
  // thread.
  enum class Threads { kMainOnly, kAny };

  NativeModule(const char* name, Initializer initialize, Threads threads = Threads::kMainOnly);

  static const std::vector<const NativeModule*>& All();

  const char* const name;
  const Initializer initialize;
  const Threads threads;
};

}  // namespace ostrel
