#include "ostrel/renderer/renderer_context.h"

#include "chromium_src/chrome/browser/ui/webui/chrome_web_ui_controller_factory.h"
#include "ostrel/common/extensions/ostrel_features.h"
#include "ostrel/renderer/javascript_bindings.h"
#include "ostrel/renderer/ostrel_extensions_dispatcher_delegate.h"
#include "platform/base/command_line.h"
#include "platform/base/logging.h"

namespace ostrel {
namespace {

int g_last_id = 0;

extensions::FeatureQuestion QuestionFor(const GURL& origin) {
  const bool is_web_ui = ChromeWebUIControllerFactory::GetInstance().UseWebUIForURL(origin);
  return {GetFeatureTables(), base::CommandLine::ForCurrentProcess(),
          is_web_ui ? extensions::ContextType::kWebUI : extensions::ContextType::kWebPage, origin};
}

}  // namespace

RendererContext::RendererContext(content::ScriptContext& script_context,
                                 OstrelExtensionsDispatcherDelegate& delegate)
    : id_(++g_last_id),
      script_context_(script_context),
      delegate_(delegate),
      question_(QuestionFor(script_context.GetOrigin())) {
  delegate_.RegisterNativeHandlers(*this);
}

RendererContext::~RendererContext() = default;

bool RendererContext::IsAvailable(std::string_view name_space, std::string_view member) const {
  const extensions::Feature* const feature =
      question_.tables.GetTable("api")->GetFeatureOfMember(name_space, member);
  return feature && !feature->is_internal() && feature->IsAvailable(question_);
}

bool RendererContext::IsInternalAvailable(std::string_view name_space) const {
  const extensions::Feature* const feature = question_.tables.GetFeature("api", name_space);
  return feature && feature->is_internal() && feature->IsAvailable(question_);
}

void RendererContext::RegisterBindings(std::unique_ptr<JavascriptBindings> bindings) {
  bindings_ = std::move(bindings);
}

void RendererContext::RegisterNativeHandler(std::string name,
                                            std::unique_ptr<RendererNativeHandler> handler) {
  handlers_[std::move(name)] = std::move(handler);
}

std::string RendererContext::GetStartScript() { return delegate_.GetStartScript(*this); }

void RendererContext::OnMessage(base::Value data, Reply reply) {
  const std::optional<HostMessage> message = ReadHostMessage(std::move(data));
  if (!message) {
    LOG(ERROR) << "Dropped a malformed message from a page";
  } else if (const auto* const call = std::get_if<OstrelViewHostMsg_CallNative>(&*message)) {
    CallNative(*call, reply);
  } else if (bindings_) {
    bindings_->Send(*message, std::move(reply));
  }
}

void RendererContext::CallNative(const OstrelViewHostMsg_CallNative& call, const Reply& reply) {
  const auto found = handlers_.find(call.handler);
  if (found == handlers_.end()) return;
  const base::Value result = found->second->Call(call.route, call.arguments);
  if (reply) reply(base::ToJson(result));
}

}  // namespace ostrel
