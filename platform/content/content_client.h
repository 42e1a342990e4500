#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/plugin_service.h"

namespace content {

// What the engine asks the embedder about itself.
class ContentClient {
 public:
  struct Schemes {
    std::vector<std::string> standard_schemes;
    std::vector<std::string> secure_schemes;
    std::vector<std::string> service_worker_schemes;
    std::vector<std::string> cors_enabled_schemes;
    std::vector<std::string> secure_origins;
  };

  virtual ~ContentClient() = default;

  virtual std::string GetProduct() const = 0;
  virtual std::string GetUserAgent() const = 0;

  // Asked once, when the engine starts.
  virtual void AddAdditionalSchemes(Schemes& schemes) {}
  virtual void AddPepperPlugins(std::vector<PepperPluginInfo>& plugins) {}
};

void SetContentClient(ContentClient& client);
ContentClient& GetContentClient();

// The engine's usual user agent around a token such as "Name/1.0".
std::string BuildUserAgentFromProduct(std::string_view product);

}  // namespace content
