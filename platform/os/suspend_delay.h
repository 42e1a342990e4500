#pragma once

#include <memory>
#include <string>

namespace os {

// While it lives, the system holds off suspending for a while, as long as it allows, so that the
// application hears of it in time.
class SuspendDelay {
 public:
  // The desktop may show `application` and `reason` to the user.
  static std::unique_ptr<SuspendDelay> Create(const std::string& application,
                                              const std::string& reason);
  virtual ~SuspendDelay() = default;
};

}  // namespace os
