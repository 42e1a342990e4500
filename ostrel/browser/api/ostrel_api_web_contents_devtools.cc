#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "ostrel/browser/native_window.h"
#include "sanvo/browser/devtools/inspectable_web_contents.h"

namespace ostrel::api {

void WebContents::BuildDevToolsPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("openDevTools", &WebContents::OpenDevTools)
      .SetMethod("closeDevTools", &WebContents::CloseDevTools)
      .SetMethod("isDevToolsOpened", &WebContents::IsDevToolsOpened)
      .SetMethod("isDevToolsFocused", &WebContents::IsDevToolsFocused)
      .SetMethod("toggleDevTools", &WebContents::ToggleDevTools)
      .SetMethod("inspectElement", &WebContents::InspectElement)
      .SetMethod("addWorkSpace", &WebContents::AddWorkSpace)
      .SetMethod("removeWorkSpace", &WebContents::RemoveWorkSpace)
      .SetProperty("devToolsWebContents", &WebContents::GetDevToolsWebContents);
}

sanvo::InspectableWebContents& WebContents::inspectable() {
  if (!inspectable_) {
    inspectable_ = std::make_unique<sanvo::InspectableWebContents>(page());
    inspectable_->SetDelegate(this);
    inspectable_->SetViewDelegate(this);
  }
  return *inspectable_;
}

// openDevTools([options]): docked in the page's window, unless it asks for another dock state.
void WebContents::OpenDevTools(vexbind::Arguments& args) {
  if (type_ == Type::kRemote) return;
  std::string state;
  if (type_ == Type::kWebView || type_ == Type::kBackgroundPage || !owner_window()) {
    state = "detach";
  } else if (args.Length() == 1) {
    if (const auto options = args.GetNext<vexbind::Dictionary>()) {
      if (const auto mode = options->Get<std::string>("mode")) {
        state = *mode;
      } else if (options->Get<bool>("detach").value_or(false)) {
        state = "detach";
      }
    }
  }
  inspectable().SetDockState(state);
  inspectable().ShowDevTools();
}

void WebContents::CloseDevTools() {
  if (type_ != Type::kRemote && inspectable_) inspectable_->CloseDevTools();
}

bool WebContents::IsDevToolsOpened() const {
  return type_ != Type::kRemote && inspectable_ && inspectable_->IsDevToolsViewShowing();
}

bool WebContents::IsDevToolsFocused() const {
  return type_ != Type::kRemote && inspectable_ && inspectable_->IsDevToolsFocused();
}

void WebContents::ToggleDevTools(vexbind::Arguments& args) {
  if (IsDevToolsOpened()) return CloseDevTools();
  if (type_ == Type::kRemote) return;
  inspectable().SetDockState(!owner_window() || type_ != Type::kWindow ? "detach" : "");
  inspectable().ShowDevTools();
}

void WebContents::InspectElement(int x, int y) {
  if (type_ == Type::kRemote) return;
  if (!IsDevToolsOpened()) {
    const bool docks = owner_window() && type_ != Type::kWebView && type_ != Type::kBackgroundPage;
    inspectable().SetDockState(docks ? "" : "detach");
    inspectable().ShowDevTools();
  }
  inspectable().InspectElement({x, y});
}

void WebContents::AddWorkSpace(const std::filesystem::path& path) {
  if (path.empty()) throw vexbind::Error("path cannot be empty");
  AddDevToolsFileSystem(path);
}

void WebContents::RemoveWorkSpace(const std::filesystem::path& path) {
  if (path.empty()) throw vexbind::Error("path cannot be empty");
  RemoveDevToolsFileSystem(path);
}

v8::Local<v8::Value> WebContents::GetDevToolsWebContents() {
  if (devtools_web_contents_.IsEmpty()) return v8::Null(isolate());
  return devtools_web_contents_.Get(isolate());
}

void WebContents::DevToolsReloadPage() { Emit("devtools-reload-page"); }

void WebContents::DevToolsFocused() { Emit("devtools-focused"); }

// Called from the front end's message, outside any script.
void WebContents::DevToolsOpened() {
  content::WebContents* const devtools = inspectable_->GetDevToolsWebContents();
  if (!devtools) return;
  const v8::HandleScope handles(isolate());
  const vexbind::Handle<WebContents> wrapper = CreateFrom(isolate(), devtools);
  if (!wrapper) return;
  devtools_web_contents_.Reset(isolate(), wrapper.ToV8());
  const base::Value tab_id = ID();
  inspectable_->CallClientFunction("DevToolsAPI.setInspectedTabId", &tab_id);
  if (NativeWindow* const window = owner_window()) wrapper->SetOwnerWindow(*window);
  Emit("devtools-opened");
}

void WebContents::DevToolsClosed() {
  devtools_web_contents_.Reset();
  Emit("devtools-closed");
}

}  // namespace ostrel::api
