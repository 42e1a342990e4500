#pragma once

#include <string_view>

namespace ostrel {

// The JSON schemas of the runtime's own API namespaces.
class OstrelGeneratedSchemas {
 public:
  // Empty for any other name.
  static std::string_view Get(std::string_view name);
  static bool IsGenerated(std::string_view name) { return !Get(name).empty(); }
};

}  // namespace ostrel
