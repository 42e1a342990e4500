#pragma once

#include "platform/base/callback_list.h"

namespace base {

// Notified, on the UI thread, when memory should be given back.
inline CallbackList<>& MemoryPressureListeners() {
  static CallbackList<> listeners;
  return listeners;
}

}  // namespace base
