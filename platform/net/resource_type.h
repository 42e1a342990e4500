#pragma once

#include <string_view>

namespace net {

// What a page wants a request for.
enum class ResourceType {
  kMainFrame,
  kSubFrame,
  kStylesheet,
  kScript,
  kImage,
  kObject,
  kXhr,
  kOther,
};

// The name that scripts see: "mainFrame", "xhr" and so on.
std::string_view ResourceTypeToString(ResourceType type);

}  // namespace net
