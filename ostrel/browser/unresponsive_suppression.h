#pragma once

namespace ostrel {

// While one exists no window reports its page as unresponsive. Code that keeps pages waiting, such
// as a dialog, holds one.
class UnresponsiveSuppression {
 public:
  UnresponsiveSuppression();
  UnresponsiveSuppression(const UnresponsiveSuppression&) = delete;
  UnresponsiveSuppression& operator=(const UnresponsiveSuppression&) = delete;
  ~UnresponsiveSuppression();
};

bool IsUnresponsiveEventSuppressed();

}  // namespace ostrel
