#pragma once

#include <functional>
#include <map>
#include <memory>

#include "ostrel/browser/api/trackable_object.h"
#include "ostrel/browser/native_window_views.h"

namespace ostrel::api {

// A number that reaches scripts as a Buffer of its eight bytes.
struct MachineWord {
  uint64_t value;
};

// "BrowserWindow": a native window and the page in it. It stays alive while it is open, whether or
// not a script holds it.
class Window final : public TrackableObject<Window>,
                     private NativeWindowObserver,
                     private content::WebContentsObserver {
 public:
  static constexpr char kClassName[] = "BrowserWindow";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static std::unique_ptr<Window> New(vexbind::Arguments& args);

  // Null when the window has no live wrapper.
  static Window* From(v8::Isolate* isolate, const NativeWindow* window);

  explicit Window(vexbind::Dictionary& options);

  NativeWindowViews& window() const { return *window_; }

 private:
  using MessageHook = std::function<void(MachineWord w_param, MachineWord l_param)>;

  void InitWith(v8::Isolate* isolate, v8::Local<v8::Object> wrapper) override;
  void WillDestroy() override;

  void NotifyReady();
  v8::Local<v8::Value> GetWebContents() const;
  v8::Local<v8::Value> GetParentWindow() const;
  std::vector<Window*> GetChildWindows() const;

  bool HookWindowMessage(uint32_t message, MessageHook hook);
  bool IsWindowMessageHooked(uint32_t message) const { return message_hooks_.contains(message); }
  void UnhookWindowMessage(uint32_t message) { message_hooks_.erase(message); }
  void UnhookAllWindowMessages() { message_hooks_.clear(); }

  void MarkLastActive();

  // NativeWindowObserver:
  void WillCloseWindow(bool& prevent_default) override;
  void OnContentsClosed() override;
  void OnWindowClosed() override;
  void OnWindowBlur() override { Emit("blur"); }
  void OnWindowFocus() override;
  void OnWindowShow() override;
  void OnWindowHide() override { Emit("hide"); }
  void OnReadyToShow() override { Emit("ready-to-show"); }
  void OnWindowMaximize() override { Emit("maximize"); }
  void OnWindowUnmaximize() override { Emit("unmaximize"); }
  void OnWindowMinimize() override { Emit("minimize"); }
  void OnWindowRestore() override { Emit("restore"); }
  void OnWindowResize() override { Emit("resize"); }
  void OnWindowMove() override { Emit("move"); }
  void OnWindowEnterFullScreen() override { Emit("enter-full-screen"); }
  void OnWindowLeaveFullScreen() override { Emit("leave-full-screen"); }
  void OnWindowEnterHtmlFullScreen() override { Emit("enter-html-full-screen"); }
  void OnWindowLeaveHtmlFullScreen() override { Emit("leave-html-full-screen"); }
  void OnWindowMessage(uint32_t message, uint64_t w_param, uint64_t l_param) override;
  void OnExecuteAppCommand(std::string_view name) override { Emit("app-command", name); }
  void OnRendererUnresponsive() override { Emit("unresponsive"); }
  void OnRendererResponsive() override { Emit("responsive"); }

  std::unique_ptr<NativeWindowViews> window_;
  v8::Global<v8::Object> self_;
  v8::Global<v8::Object> web_contents_;
  v8::Global<v8::Object> parent_;
  std::map<uint32_t, MessageHook> message_hooks_;
};

}  // namespace ostrel::api

template <>
struct vexbind::Converter<ostrel::api::MachineWord> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, ostrel::api::MachineWord word);
};
