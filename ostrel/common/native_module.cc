/*
 * Collects the address of each NativeModule in one process-wide list as it is constructed.
 */
#include "ostrel/common/native_module.h"

namespace ostrel {
namespace {

// A local static, so the list exists before whichever global module registers first.
std::vector<const NativeModule*>& Modules() {
  static std::vector<const NativeModule*> modules;
  return modules;
}

}  // namespace

NativeModule::NativeModule(const char* name, Initializer initialize, Threads threads)
    : name(name), initialize(initialize), threads(threads) {
  Modules().push_back(this);
}

const std::vector<const NativeModule*>& NativeModule::All() { return Modules(); }

}  // namespace ostrel
