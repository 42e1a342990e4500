#include "platform/content/browser_context.h"

#include "platform/content/qt/engine.h"
#include "platform/content/qt/engine_profile.h"

namespace content {

BrowserContext::BrowserContext() = default;

BrowserContext::~BrowserContext() = default;

EngineProfile& BrowserContext::engine_profile() {
  if (!engine_profile_) {
    Engine& engine = Engine::Get();
    engine_profile_ = std::make_unique<EngineProfile>(*this);
    engine.NotifyFeatures(&EngineFeature::ProfileCreated, *engine_profile_);
  }
  return *engine_profile_;
}

void BrowserContext::ShutdownEngineProfile() {
  if (engine_profile_) engine_profile_->DestroyPages();
  engine_profile_.reset();
}

}  // namespace content
