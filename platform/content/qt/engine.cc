/*
 * Starts and ends the process's Engine and looks up frames and pages by id. Get() makes the engine
 * on first use; its constructor opens the browser session, then sets up the target registry, the
 * client's schemes and plugins, and the features, in that order. Commands for the whole browser,
 * such as the memory pressure notice, go through that session.
 */
#include "platform/content/qt/engine.h"

#include <QWebEngineUrlScheme>
#include <algorithm>

#include "platform/base/memory_pressure.h"
#include "platform/content/content_client.h"
#include "platform/content/qt/devtools/devtools_channel.h"
#include "platform/content/qt/devtools/target_registry.h"
#include "platform/content/qt/page/frame_tree.h"

namespace content {
namespace {

Engine* g_engine = nullptr;

void RegisterClientSchemesAndPlugins() {
  ContentClient::Schemes schemes;
  GetContentClient().AddAdditionalSchemes(schemes);
  // Only names in standard_schemes are registered; the other lists just add flags. A name that is
  // also in secure_schemes gets SecureScheme, while one that is in secure_schemes alone is
  // skipped.
  for (const std::string& name : schemes.standard_schemes) {
    using enum QWebEngineUrlScheme::Flag;
    QWebEngineUrlScheme::Flags flags;
    flags.setFlag(SecureScheme, std::ranges::count(schemes.secure_schemes, name));
    flags.setFlag(CorsEnabled, std::ranges::count(schemes.cors_enabled_schemes, name));
    flags.setFlag(ServiceWorkersAllowed, std::ranges::count(schemes.service_worker_schemes, name));
    QWebEngineUrlScheme scheme(name.c_str());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(flags);
    QWebEngineUrlScheme::registerScheme(scheme);
  }

  std::vector<PepperPluginInfo> plugins;
  GetContentClient().AddPepperPlugins(plugins);
  for (const PepperPluginInfo& plugin : plugins) RegisterPepperPlugin(plugin);
}

}  // namespace

Engine& Engine::Get() { return g_engine ? *g_engine : *new Engine; }

Engine* Engine::GetIfStarted() { return g_engine; }

void Engine::Shutdown() { delete g_engine; }

Engine::Engine()
    : channel_(std::make_unique<DevToolsChannel>()),
      browser_session_(std::make_unique<DevToolsSession>(*channel_)) {
  // Set before the steps below, since a call of Get() from one of them would otherwise make a
  // second engine.
  g_engine = this;
  browser_session_->Open({});
  targets_ = std::make_unique<TargetRegistry>(*this);
  RegisterClientSchemesAndPlugins();
  // feature() aborts until this assignment is done, so a feature's constructor cannot look up
  // another feature.
  features_ = CreateEngineFeatures(*this);
  memory_pressure_ = base::MemoryPressureListeners().Add([this] {
    browser_session_->Send("Memory.simulatePressureNotification", {{"level", "critical"}});
  });
}

Engine::~Engine() {
  targets_.reset();
  features_.clear();
  // Cleared last: while targets and features go, Get() must still find this engine and not start a
  // new one.
  g_engine = nullptr;
}

void Engine::AfterRoundTrip(base::Task task) {
  // The command is sent only for its reply. If it fails, the task is dropped.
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
