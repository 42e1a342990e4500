/*
 * Answers the engine's questions about identity from the application info functions, so both
 * answers rest on the same product string.
 */
#pragma once

#include "platform/content/content_client.h"
#include "sanvo/common/application_info.h"

namespace sanvo {

class ContentClient : public content::ContentClient {
 public:
  std::string GetProduct() const override { return GetProductString(); }
  std::string GetUserAgent() const override { return GetUserAgentString(); }
};

}  // namespace sanvo
