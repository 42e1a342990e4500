#include "platform/content/qt/privileged/script_bridge.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <algorithm>

#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/frame_tree.h"
#include "platform/content/qt/privileged/privileged_pages.h"
#include "platform/content/qt/privileged/privileged_url.h"

namespace content {
namespace {

// The protocol's commands go to the renderer that the page has at the time. If that one hangs or
// has crashed, the next gets them only after its first document has begun, which then has to start
// over.
QWebEngineScript RestartWithoutBridgeScript() {
  QWebEngineScript script;
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setSourceCode(R"js(
    if (origin === 'chrome-extension://halvek' && !globalThis.__halvekBridged &&
        performance.getEntriesByType('navigation')[0]?.type !== 'reload') {
      location.reload();
    })js");
  return script;
}

}  // namespace

void ScriptBridge::PrepareForLoad(EnginePage& page, const GURL& url) {
  if (IsPrivilegedAlias(ToEngineUrl(url.spec())) && !page.GetUserData<ScriptBridge>())
    page.SetUserData(std::make_unique<ScriptBridge>(page));
}

ScriptBridge::ScriptBridge(EnginePage& page)
    : WebContentsObserver(&page),
      page_(page),
      channel_(page.qt_page(), kPrivilegedAlias,
               std::bind_front(&ScriptBridge::ChannelMessageArrived, this)) {
  DevToolsSession& session = page.session();
  const auto on = [&](const char* event, auto handler) {
    subscriptions_.push_back(session.On(event, std::bind_front(handler, this)));
  };
  on("Runtime.executionContextCreated", &ScriptBridge::ContextCreated);
  on("Runtime.executionContextDestroyed", &ScriptBridge::ContextDestroyed);
  on("Runtime.executionContextsCleared", [](auto* self, auto&) { self->ReleaseContexts(); });
  on("Runtime.bindingCalled", &ScriptBridge::BindingCalled);
  on("Page.frameDetached", &ScriptBridge::FrameDetached);
  on("Inspector.targetReloadedAfterCrash", [](auto* self, auto&) { self->Install(); });

  page.qt_page().scripts().insert(RestartWithoutBridgeScript());
  PrivilegedPages::GuardSubresources(page);
  Install();
}

// A page that has crashed refuses this. Once taken, it holds for all later renderers.
void ScriptBridge::Install() {
  if (is_installed_) return;
  DevToolsSession& session = page_.session();
  session.Send("Runtime.enable");
  session.Send("Runtime.addBinding", {{"name", EngineScriptContext::kBindingName}});
  session.Send(
      "Page.addScriptToEvaluateOnNewDocument",
      {{"source", EngineScriptContext::kDocumentStartScript}},
      lifetime_.Guard([this](const auto& reply) { is_installed_ |= reply.error.is_null(); }));
}

void ScriptBridge::ContextCreated(const base::Value& event) {
  const base::Value& context = base::At(event, "context");
  const base::Value& world = base::At(context, "auxData");
  const int id = base::Find<int>(context, "id").value_or(0);
  Release(id);  // Ids start over in each renderer.

  if (TextAt(context, "origin") == kPrivilegedAlias && IsTrueAt(world, "isDefault") &&
      !page_.IsBeingDestroyed()) {
    contexts_[id] = std::make_shared<EngineScriptContext>(
        page_, channel_, TextAt(context, "uniqueId"), TextAt(world, "frameId"));
  }
}

void ScriptBridge::ContextDestroyed(const base::Value& event) {
  Release(base::Find<int>(event, "executionContextId").value_or(0));
}

// The engine lets the context of a removed frame run on until it is collected.
void ScriptBridge::FrameDetached(const base::Value& event) {
  const auto found = std::ranges::find(contexts_, TextAt(event, "frameId"),
                                       [](const auto& entry) { return entry.second->frame_id(); });
  if (found != contexts_.end()) Release(found->first);
}

// A blank, srcdoc or blob document has the privileged origin, but is no privileged page.
bool ScriptBridge::ShowsPrivilegedDocument(const EngineScriptContext& context) const {
  const EngineFrame* const frame = Engine::Get().FindFrame(context.frame_id());
  return frame && &frame->page == &page_ && IsPrivilegedAlias(ToEngineUrl(frame->url.spec()));
}

void ScriptBridge::BindingCalled(const base::Value& call) {
  const auto found = contexts_.find(base::Find<int>(call, "executionContextId").value_or(0));
  const auto* const payload = base::At(call, "payload").get_ptr<const std::string*>();
  if (found == contexts_.end() || !payload || !ShowsPrivilegedDocument(*found->second)) return;
  const std::shared_ptr<EngineScriptContext> context = found->second;
  context->Start(base::ParseJson(*payload).value_or(nullptr));
}

void ScriptBridge::ChannelMessageArrived(base::Value envelope, int64_t process_id) {
  const std::string key = TextAt(envelope, "key");
  const auto found =
      std::ranges::find(contexts_, key, [](const auto& entry) { return entry.second->key(); });
  if (key.empty() || found == contexts_.end()) return;
  const std::shared_ptr<EngineScriptContext> context = found->second;
  context->Receive(std::move(envelope), process_id);
}

// Both take a context out of the map before it ends, because its end may run scripts.
void ScriptBridge::Release(int id) { contexts_.extract(id); }
void ScriptBridge::ReleaseContexts() { std::exchange(contexts_, {}); }

}  // namespace content
