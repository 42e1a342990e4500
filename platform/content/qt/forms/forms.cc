#include "platform/content/qt/forms/forms.h"

#include <map>

#include "platform/content/qt/conversions.h"
#include "platform/content/qt/devtools/devtools_target.h"
#include "platform/content/qt/forms/engine_form_watcher.h"
#include "platform/content/qt/forms/forms_world.h"
#include "platform/content/qt/page/engine_page.h"

namespace content {
namespace {

// A report larger than this is no form's.
constexpr size_t kMaxReportSize = 1 << 20;

// The target's script contexts of the forms world: the protocol's ids, and the unique ones.
// They go with the target's renderer.
struct FormContexts {
  static constexpr std::string_view kUserDataKey = "FormContexts";

  explicit FormContexts(EnginePage& page) : page(page.GetWeakPtr()) {}
  ~FormContexts() {
    if (EnginePage* const alive = page.lock().get()) {
      for (const auto& [_, unique_id] : unique_ids)
        EngineFormWatcher::For(*alive).DocumentDestroyed(unique_id);
    }
  }

  const std::weak_ptr<EnginePage> page;
  std::map<int, std::string> unique_ids;
};

void ContextCreated(DevToolsTarget& target, const base::Value& event) {
  const base::Value& context = base::At(event, "context");
  const base::Value& aux = base::At(context, "auxData");
  if (TextAt(context, "name") != kFormsWorldName || IsTrueAt(aux, "isDefault")) return;
  const std::optional<int> id = base::Find<int>(context, "id");
  const std::string unique_id = TextAt(context, "uniqueId");
  if (!id || unique_id.empty() || !target.page()) return;
  auto* contexts = target.GetUserData<FormContexts>();
  if (!contexts) contexts = &target.SetUserData(std::make_unique<FormContexts>(*target.page()));
  // Ids start over in each renderer.
  if (auto old = contexts->unique_ids.extract(*id))
    EngineFormWatcher::For(*target.page()).DocumentDestroyed(old.mapped());
  contexts->unique_ids[*id] = unique_id;
  EngineFormWatcher::For(*target.page()).DocumentCreated(target, unique_id, TextAt(aux, "frameId"));
}

void ContextDestroyed(DevToolsTarget& target, std::optional<int> id) {
  auto* contexts = target.GetUserData<FormContexts>();
  if (!contexts || !target.page()) return;
  std::vector<std::string> gone;
  if (!id) {
    for (auto& [_, unique_id] : std::exchange(contexts->unique_ids, {})) gone.push_back(unique_id);
  } else if (auto entry = contexts->unique_ids.extract(*id)) {
    gone.push_back(entry.mapped());
  }
  for (const std::string& unique_id : gone)
    EngineFormWatcher::For(*target.page()).DocumentDestroyed(unique_id);
}

// Who spoke is the context that the engine names; what it says about itself counts for nothing.
void BindingCalled(DevToolsTarget& target, const base::Value& call) {
  if (TextAt(call, "name") != kFormsBindingName || !target.page()) return;
  const auto* contexts = target.GetUserData<FormContexts>();
  const std::optional<int> id = base::Find<int>(call, "executionContextId");
  const auto* payload = base::At(call, "payload").get_ptr<const std::string*>();
  if (!contexts || !id || !payload || payload->size() > kMaxReportSize) return;
  const auto found = contexts->unique_ids.find(*id);
  if (found == contexts->unique_ids.end()) return;
  std::optional<base::Value> message = base::ParseJson(*payload);
  if (!message || !message->is_object()) return;
  const std::string unique_id = found->second;
  EngineFormWatcher::For(*target.page()).Reported(unique_id, *message);
}

}  // namespace

void Forms::TargetAttached(DevToolsTarget& target) {
  if (!target.has_frames() || !target.page()) return;
  DevToolsTarget* const self = &target;
  target.On("Runtime.executionContextCreated",
            [self](const base::Value& event) { ContextCreated(*self, event); });
  target.On("Runtime.executionContextDestroyed", [self](const base::Value& event) {
    ContextDestroyed(*self, base::Find<int>(event, "executionContextId").value_or(-1));
  });
  target.On("Runtime.executionContextsCleared",
            [self](const base::Value&) { ContextDestroyed(*self, std::nullopt); });
  target.On("Runtime.bindingCalled",
            [self](const base::Value& call) { BindingCalled(*self, call); });

  DevToolsSession& session = target.session();
  session.Send("Runtime.enable");
  session.Send("Runtime.addBinding",
               {{"name", kFormsBindingName}, {"executionContextName", kFormsWorldName}});
  session.Send("Page.addScriptToEvaluateOnNewDocument",
               {{"source", std::string(kFormsWorldScript)}, {"worldName", kFormsWorldName}});
}

}  // namespace content
