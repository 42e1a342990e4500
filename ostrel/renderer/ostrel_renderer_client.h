#pragma once

#include "ostrel/renderer/ostrel_extensions_dispatcher_delegate.h"
#include "platform/content/content_renderer_client.h"

namespace ostrel {

class OstrelRendererClient : public content::ContentRendererClient {
 public:
  OstrelRendererClient() { content::SetRendererClient(this); }
  ~OstrelRendererClient() override { content::SetRendererClient(nullptr); }

  // content::ContentRendererClient:
  std::unique_ptr<content::ScriptContext::Delegate> DidCreateScriptContext(
      content::ScriptContext& context) override {
    return std::make_unique<RendererContext>(context, dispatcher_delegate_);
  }

 private:
  OstrelExtensionsDispatcherDelegate dispatcher_delegate_;
};

}  // namespace ostrel
