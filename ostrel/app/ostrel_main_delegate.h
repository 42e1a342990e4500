#pragma once

#include "ostrel/renderer/ostrel_renderer_client.h"
#include "sanvo/common/main_delegate.h"

namespace ostrel {

class OstrelMainDelegate : public sanvo::MainDelegate {
 public:
  void PreSandboxStartup() override;
  void SandboxInitialized(std::string_view process_type) override;
  std::optional<int> RunProcess(std::string_view process_type) override;

 private:
  std::unique_ptr<sanvo::ContentClient> CreateContentClient() override;
  std::unique_ptr<sanvo::BrowserClient> CreateBrowserClient() override;

  OstrelRendererClient renderer_client_;
};

}  // namespace ostrel
