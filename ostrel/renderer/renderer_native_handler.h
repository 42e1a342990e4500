#pragma once

#include <string>
#include <string_view>

#include "platform/base/values.h"

namespace ostrel {

// The browser's half of something that a page's modules get from `requireNative`.
class RendererNativeHandler {
 public:
  virtual ~RendererNativeHandler() = default;

  // Null for a route that has no result, or does not exist.
  virtual base::Value Call(std::string_view route, const base::ListValue& arguments) = 0;

 protected:
  // Empty when the first argument is missing or no string.
  static std::string FirstAsString(const base::ListValue& arguments) {
    return arguments.empty() ? "" : base::As<std::string>(arguments[0]).value_or("");
  }
};

}  // namespace ostrel
