#pragma once

#include <memory>

#include "platform/content/script_context.h"

namespace content {

// The embedder's part in pages. The engine's renderers take no native code, so it runs in the
// browser process, on the UI thread.
class ContentRendererClient {
 public:
  virtual ~ContentRendererClient() = default;

  virtual std::unique_ptr<ScriptContext::Delegate> DidCreateScriptContext(
      ScriptContext& context) = 0;
};

// Set before the first page is made; it must outlive the last.
void SetRendererClient(ContentRendererClient* client);

}  // namespace content
