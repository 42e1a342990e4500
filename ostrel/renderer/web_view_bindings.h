#pragma once

#include "ostrel/renderer/renderer_native_handler.h"
#include "platform/content/script_context.h"

namespace halvek {
class GuestViewManager;
}

namespace ostrel {

// The handler "webViewInternal": the browser's half of the `<webview>` elements of a privileged
// page. It makes guests for the page, lays them into its elements and moves them with the
// elements' boxes. Every guest and element is checked against the page that calls.
class WebViewBindings : public RendererNativeHandler {
 public:
  explicit WebViewBindings(content::ScriptContext& context) : context_(context) {}

  // RendererNativeHandler:
  base::Value Call(std::string_view route, const base::ListValue& arguments) override;

 private:
  halvek::GuestViewManager& manager() const;
  base::Value CreateGuest(const base::ListValue& arguments);
  bool AttachGuest(const base::ListValue& arguments);
  void Navigate(const base::ListValue& arguments);
  void DetachGuest(const base::ListValue& arguments);
  void DestroyGuest(const base::ListValue& arguments);
  void SetBounds(const base::ListValue& arguments);
  void SetAutoSize(const base::ListValue& arguments);

  content::ScriptContext& context_;
};

}  // namespace ostrel
