/*
 * Keeps two counts in a single process-wide registry, which ScopedKeepAlive raises on construction
 * and lowers on destruction. Unregister must get the same value as its Register, or the counts
 * drift apart.
 */
#include "chromium_src/chrome/browser/lifetime/keep_alive_registry.h"

KeepAliveRegistry& KeepAliveRegistry::GetInstance() {
  static KeepAliveRegistry instance;
  return instance;
}

void KeepAliveRegistry::Register(Restart restart) {
  ++registered_count_;
  if (restart == Restart::kAllowed) ++restart_allowed_count_;
}

void KeepAliveRegistry::Unregister(Restart restart) {
  --registered_count_;
  if (restart == Restart::kAllowed) --restart_allowed_count_;
}

ScopedKeepAlive::ScopedKeepAlive(KeepAliveRegistry::Restart restart) : restart_(restart) {
  KeepAliveRegistry::GetInstance().Register(restart_);
}

ScopedKeepAlive::~ScopedKeepAlive() { KeepAliveRegistry::GetInstance().Unregister(restart_); }
