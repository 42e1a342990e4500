#pragma once

#include <map>
#include <memory>
#include <string>

#include "ostrel/common/api/api_messages.h"
#include "ostrel/renderer/renderer_native_handler.h"
#include "platform/content/script_context.h"
#include "platform/extensions/feature.h"

namespace ostrel {

class JavascriptBindings;
class OstrelExtensionsDispatcherDelegate;

// One script context: what it is entitled to, and the handlers that its messages go to. It has no
// handler that it is not entitled to.
class RendererContext : public content::ScriptContext::Delegate {
 public:
  RendererContext(content::ScriptContext& script_context,
                  OstrelExtensionsDispatcherDelegate& delegate);
  ~RendererContext() override;

  // Unique in the process.
  int id() const { return id_; }
  content::ScriptContext& script_context() const { return script_context_; }

  // Asks the feature table "api".
  bool IsAvailable(std::string_view name_space, std::string_view member) const;
  // For a namespace that only the runtime's own modules use, which the page never sees.
  bool IsInternalAvailable(std::string_view name_space) const;

  void RegisterBindings(std::unique_ptr<JavascriptBindings> bindings);
  void RegisterNativeHandler(std::string name, std::unique_ptr<RendererNativeHandler> handler);

  // content::ScriptContext::Delegate:
  std::string GetStartScript() override;
  void OnMessage(base::Value data, Reply reply) override;

 private:
  void CallNative(const OstrelViewHostMsg_CallNative& call, const Reply& reply);

  const int id_;
  content::ScriptContext& script_context_;
  OstrelExtensionsDispatcherDelegate& delegate_;
  const extensions::FeatureQuestion question_;
  std::map<std::string, std::unique_ptr<RendererNativeHandler>> handlers_;
  std::unique_ptr<JavascriptBindings> bindings_;
};

}  // namespace ostrel
