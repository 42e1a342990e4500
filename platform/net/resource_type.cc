#include "platform/net/resource_type.h"

namespace net {

std::string_view ResourceTypeToString(ResourceType type) {
  switch (type) {
    case ResourceType::kMainFrame:
      return "mainFrame";
    case ResourceType::kSubFrame:
      return "subFrame";
    case ResourceType::kStylesheet:
      return "stylesheet";
    case ResourceType::kScript:
      return "script";
    case ResourceType::kImage:
      return "image";
    case ResourceType::kObject:
      return "object";
    case ResourceType::kXhr:
      return "xhr";
    case ResourceType::kOther:
      break;
  }
  return "other";
}

}  // namespace net
