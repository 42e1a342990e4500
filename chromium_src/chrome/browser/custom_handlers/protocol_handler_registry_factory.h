#pragma once

#include "chromium_src/chrome/browser/custom_handlers/protocol_handler_registry.h"
#include "platform/content/browser_context.h"

class ProtocolHandlerRegistryFactory {
 public:
  // Made on first use. Contexts that share their preferences share one registry.
  static ProtocolHandlerRegistry& GetForBrowserContext(content::BrowserContext& context);
};
