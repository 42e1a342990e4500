#pragma once

#include <string_view>
#include <vector>

#include "sanvo/common/content_client.h"

namespace ostrel {

class OstrelContentClient : public sanvo::ContentClient {
 public:
  std::string GetProduct() const override;
  std::string GetUserAgent() const override;
  void AddAdditionalSchemes(Schemes& schemes) override;
  void AddPepperPlugins(std::vector<content::PepperPluginInfo>& plugins) override;
};

// Adds the plug-in that "ppapi-flash-path" names, if it names one.
void AddPepperFlashFromCommandLine(std::vector<content::PepperPluginInfo>& plugins);

content::PepperPluginInfo CreatePepperFlashInfo(std::filesystem::path path,
                                                std::string_view version);

}  // namespace ostrel
