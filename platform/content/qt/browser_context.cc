#include "platform/content/browser_context.h"

#include "platform/content/qt/engine.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/network/cookie_suppressor.h"
#include "platform/content/qt/page/content_blocks.h"
#include "platform/content/qt/page/engine_page.h"

namespace content {

BrowserContext::BrowserContext() = default;

BrowserContext::~BrowserContext() = default;

EngineProfile& BrowserContext::engine_profile() {
  if (!engine_profile_) {
    Engine& engine = Engine::Get();
    engine_profile_ = std::make_unique<EngineProfile>(*this);
    engine.NotifyFeatures(&EngineFeature::ProfileCreated, *engine_profile_);
    CookieSuppressor::SetPolicy(*engine_profile_, GetContentPolicy());
  }
  return *engine_profile_;
}

void BrowserContext::StartEngine(base::Task started) {
  engine_profile();
  Engine::Get().AfterRoundTrip(std::move(started));
}

void BrowserContext::ContentPolicyChanged() {
  if (!engine_profile_) return;
  CookieSuppressor::SetPolicy(*engine_profile_, GetContentPolicy());
  for (EnginePage* page : engine_profile_->pages()) page->content_blocks().Update();
}

void BrowserContext::ShutdownEngineProfile() {
  if (engine_profile_) engine_profile_->DestroyPages();
  engine_profile_.reset();
}

}  // namespace content
