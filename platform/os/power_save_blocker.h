#pragma once

#include <memory>
#include <string>

namespace os {

// Keeps the system from saving power in one way while it lives. One that goes while another is
// still being set up stays until that one holds, so that a replacement never leaves a gap.
class PowerSaveBlocker {
 public:
  enum class Kind {
    kPreventAppSuspension,
    kPreventDisplaySleep,  // Keeps the system awake too.
  };

  // The desktop may show `application` and `reason` to the user.
  static std::unique_ptr<PowerSaveBlocker> Create(Kind kind, const std::string& application,
                                                  const std::string& reason);
  virtual ~PowerSaveBlocker() = default;
};

}  // namespace os
