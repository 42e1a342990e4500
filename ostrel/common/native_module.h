#pragma once

#include "vexbind/dictionary.h"

namespace ostrel {

// Makes a module known to process.binding(). Define one beside the module's code:
//
//   const NativeModule kModule("ostrel_browser_app", &Initialize);
class NativeModule {
 public:
  using Initializer = void (*)(vexbind::Dictionary& exports);

  NativeModule(const char* name, Initializer initialize);

  static const std::vector<const NativeModule*>& All();

  const char* const name;
  const Initializer initialize;
};

}  // namespace ostrel
