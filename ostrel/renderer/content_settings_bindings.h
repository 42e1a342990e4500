#pragma once

#include "ostrel/renderer/renderer_native_handler.h"
#include "platform/content/script_context.h"

namespace ostrel {

// The handler "contentSettings": tells a frame what the rules of its session say about it.
class ContentSettingsBindings : public RendererNativeHandler {
 public:
  explicit ContentSettingsBindings(content::ScriptContext& context) : context_(context) {}

  // RendererNativeHandler:
  base::Value Call(std::string_view route, const base::ListValue& arguments) override;

 private:
  content::ScriptContext& context_;
};

}  // namespace ostrel
