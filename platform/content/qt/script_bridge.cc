/*
 * Follows one page's script contexts through protocol events and passes binding calls on to them.
 * The events of creation and destruction keep contexts_ in step with the renderer, and a call
 * finds its context there by the protocol's id. Calls from a context that was not taken into the
 * map are dropped.
 */
#include "platform/content/qt/script_bridge.h"

#include "platform/content/qt/engine_page.h"
#include "platform/content/qt/privileged_url.h"

namespace content {

void ScriptBridge::PrepareForLoad(EnginePage& page, const GURL& url) {
  // Later loads find the bridge in place and add no second set of subscriptions.
  if (IsPrivilegedAlias(ToEngineUrl(url.spec())) && !page.GetUserData<ScriptBridge>())
    page.SetUserData(std::make_unique<ScriptBridge>(page));
}

ScriptBridge::ScriptBridge(EnginePage& page) : WebContentsObserver(&page), page_(page) {
  DevToolsSession& session = page.session();
  subscriptions_ = {
      session.On("Runtime.executionContextCreated",
                 [this](const base::Value& event) { ContextCreated(base::At(event, "context")); }),
      session.On("Runtime.executionContextDestroyed",
                 [this](const base::Value& event) {
                   ContextDestroyed(base::At(event, "executionContextId"));
                 }),
      session.On("Runtime.executionContextsCleared", [this](const auto&) { ReleaseContexts(); }),
      session.On("Runtime.bindingCalled", [this](const base::Value& call) { BindingCalled(call); }),
  };
  // The subscriptions have to exist by now, because enabling the domain at once reports the
  // contexts that are already there.
  session.Send("Runtime.enable");
  session.Send("Runtime.addBinding", {{"name", EngineScriptContext::kBindingName}});
  session.Send("Page.addScriptToEvaluateOnNewDocument",
               {{"source", EngineScriptContext::kDocumentStartScript}});
}

void ScriptBridge::ContextCreated(const base::Value& description) {
  // Ids start over in each renderer.
  ContextDestroyed(base::At(description, "id"));

  const auto id = base::Find<int>(description, "id");
  const auto unique_id = base::Find<std::string>(description, "uniqueId");
  const bool is_main_world = base::At(base::At(description, "auxData"), "isDefault") == true;
  const bool is_privileged = base::Find<std::string>(description, "origin") == kPrivilegedAlias;
  // A missing origin compares unequal to the alias, so an incomplete description gets no context.
  // Isolated worlds are left out too, as they are not the default one.
  if (id && unique_id && is_main_world && is_privileged && !page_.IsBeingDestroyed())
    contexts_[*id] = std::make_shared<EngineScriptContext>(page_, *unique_id);
}

// An id that is not in the map is ignored, which lets ContextCreated() call this for every new
// context.
void ScriptBridge::ContextDestroyed(const base::Value& id) {
  // Out of the map before it ends, because its end may run scripts.
  contexts_.extract(base::As<int>(id).value_or(0));
}

void ScriptBridge::BindingCalled(const base::Value& call) {
  const auto found = contexts_.find(base::Find<int>(call, "executionContextId").value_or(0));
  const auto* const payload = base::At(call, "payload").get_ptr<const std::string*>();
  if (found == contexts_.end() || !payload) return;
  // A reference of its own, in case the message leads to the context's removal from the map.
  const std::shared_ptr<EngineScriptContext> context = found->second;
  context->Receive(*payload);
}

// The map is already empty when the old contexts end, so scripts that run then find none of them.
void ScriptBridge::ReleaseContexts() { std::exchange(contexts_, {}); }

}  // namespace content
