#include "platform/content/browser_context.h"

namespace content {

class EngineProfile {};

BrowserContext::BrowserContext() = default;
BrowserContext::~BrowserContext() = default;

void BrowserContext::ShutdownEngineProfile() { engine_profile_.reset(); }

}  // namespace content
