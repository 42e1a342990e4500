#pragma once

#include <cstdint>

// The next number of the one sequence that names both tabs and windows. The first is 1.
inline int32_t NextSessionId() {
  static int32_t last = 0;
  return ++last;
}
