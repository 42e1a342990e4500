#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/gurl.h"
#include "platform/net/http_headers.h"
#include "platform/net/resource_type.h"

namespace net {

// A piece of a request's body: its bytes, or nothing for a file or blob that the engine holds.
using UploadElement = std::optional<std::string>;

// What a request asks for. A redirect replaces it.
struct RequestInfo {
  GURL url;
  std::string method = "GET";
  std::string referrer;
  HttpRequestHeaders headers;
  std::vector<UploadElement> upload;

  GURL first_party_url;
  ResourceType resource_type = ResourceType::kOther;
  // The engine's name for the frame that asks; empty when no page does.
  std::string frame_id;
  // False when a verdict that is not given at once comes too late.
  bool can_wait = true;
  // False neither sends the context's cookies nor stores those of the response.
  bool uses_cookies = true;

  bool is_for_document() const {
    return resource_type == ResourceType::kMainFrame || resource_type == ResourceType::kSubFrame;
  }
};

}  // namespace net
