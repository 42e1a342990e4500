#include "platform/content/qt/engine.h"

#include "platform/content/qt/devtools_channel.h"
#include "platform/content/qt/frame_tree.h"
#include "platform/content/qt/target_registry.h"

namespace content {
namespace {

Engine* g_engine = nullptr;

}  // namespace

Engine& Engine::Get() { return g_engine ? *g_engine : *new Engine; }

Engine* Engine::GetIfStarted() { return g_engine; }

void Engine::Shutdown() { delete g_engine; }

Engine::Engine()
    : channel_(std::make_unique<DevToolsChannel>()),
      browser_session_(std::make_unique<DevToolsSession>(*channel_)) {
  g_engine = this;
  browser_session_->Open({});
  targets_ = std::make_unique<TargetRegistry>(*this);
  features_ = CreateEngineFeatures(*this);
}

Engine::~Engine() {
  targets_.reset();
  features_.clear();
  g_engine = nullptr;
}

void Engine::AfterRoundTrip(base::Task task) {
  browser_session_->Send("Browser.getVersion", {}, [task = std::move(task)](const auto& reply) {
    if (reply.error.is_null()) task();
  });
}

EngineFrame* Engine::FindFrame(const std::string& frame_id) const {
  const auto found = frames_.find(frame_id);
  return found == frames_.end() ? nullptr : found->second;
}

EnginePage* Engine::FindPage(const std::string& frame_id) const {
  const EngineFrame* const frame = FindFrame(frame_id);
  return frame ? &frame->page : nullptr;
}

}  // namespace content
