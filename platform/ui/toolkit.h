#pragma once

#include <memory>

namespace ui {

// The connection to the display. Everything else in this area needs it.
class Toolkit {
 public:
  // Null when there is no display to connect to.
  static std::unique_ptr<Toolkit> Create();

  virtual ~Toolkit() = default;
};

// Whether an assistive technology, such as a screen reader, is listening.
bool IsAccessibilityActive();

}  // namespace ui
