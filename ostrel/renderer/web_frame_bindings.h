#pragma once

#include "ostrel/renderer/renderer_native_handler.h"
#include "platform/content/script_context.h"

namespace ostrel {

// The handler "webFrame": runs scripts in a frame, and zooms the page that holds it. Its route
// "setGlobal" needs the page's heap, and is in lumeth/renderer/natives.js.
class WebFrameBindings : public RendererNativeHandler {
 public:
  explicit WebFrameBindings(content::ScriptContext& context) : context_(context) {}

  // RendererNativeHandler:
  base::Value Call(std::string_view route, const base::ListValue& arguments) override;

 private:
  void SetZoomLevel(const base::ListValue& arguments);
  void SetZoomLevelLimits(const base::ListValue& arguments);
  void SetPageScaleLimits(const base::ListValue& arguments);

  content::ScriptContext& context_;
};

}  // namespace ostrel
