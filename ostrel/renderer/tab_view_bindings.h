#pragma once

#include "ostrel/renderer/renderer_native_handler.h"
#include "platform/content/script_context.h"

namespace ostrel {

// The handler "tabViewInternal": the tab id of a webview guest that the calling page owns or shows.
class TabViewBindings : public RendererNativeHandler {
 public:
  explicit TabViewBindings(content::ScriptContext& context) : context_(context) {}

  // RendererNativeHandler:
  base::Value Call(std::string_view route, const base::ListValue& arguments) override;

 private:
  // {"tabID"} or {"error"}.
  base::Value GetTabID(const base::ListValue& arguments) const;

  content::ScriptContext& context_;
};

}  // namespace ostrel
