#include "ostrel/browser/api/ostrel_api_window.h"

#include <node_buffer.h>

#include "chromium_src/chrome/browser/ui/browser_list.h"
#include "chromium_src/chrome/browser/ui/window_browser.h"
#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "ostrel/browser/browser.h"
#include "ostrel/browser/window_options.h"
#include "ostrel/common/native_module.h"
#include "ostrel/common/vexbind_converters/image_converter.h"

v8::Local<v8::Value> vexbind::Converter<ostrel::api::MachineWord>::ToV8(
    v8::Isolate* isolate, ostrel::api::MachineWord word) {
  return node::Buffer::Copy(isolate, reinterpret_cast<const char*>(&word.value), sizeof word.value)
      .FromMaybe(v8::Local<v8::Object>());
}

namespace ostrel::api {
namespace {

// An option of the wrong type counts as absent.
class OptionReader {
 public:
  explicit OptionReader(const vexbind::Dictionary& options) : options_(options) {}

  template <typename T>
  void operator()(std::string_view key, std::optional<T>& field) const {
    field = options_.Get<T>(key);
  }

  template <typename T>
  void operator()(std::string_view key, T& field) const {
    field = options_.Get<T>(key).value_or(field);
  }

 private:
  const vexbind::Dictionary& options_;
};

WindowOptions ReadWindowOptions(const vexbind::Dictionary& dictionary) {
  const OptionReader read(dictionary);
  WindowOptions options;
  read("x", options.x);
  read("y", options.y);
  read("width", options.width);
  read("height", options.height);
  read("minWidth", options.min_width);
  read("minHeight", options.min_height);
  read("maxWidth", options.max_width);
  read("maxHeight", options.max_height);
  read("useContentSize", options.use_content_size);
  read("enableLargerThanScreen", options.enable_larger_than_screen);
  read("frame", options.frame);
  read("thickFrame", options.thick_frame);
  read("hasShadow", options.style.has_shadow);
  read("autoHideMenuBar", options.auto_hide_menu_bar);
  read("type", options.type);
  read("title", options.title);
  read("backgroundColor", options.background_color);
  read("movable", options.style.movable);
  read("resizable", options.style.resizable);
  read("minimizable", options.style.minimizable);
  read("maximizable", options.style.maximizable);
  read("closable", options.style.closable);
  read("focusable", options.style.focusable);
  read("fullscreenable", options.fullscreenable);
  read("show", options.show);
  read("modal", options.modal);
  read("fullscreen", options.fullscreen);
  read("kiosk", options.kiosk);
  read("alwaysOnTop", options.always_on_top);
  read("skipTaskbar", options.skip_taskbar);
  return options;
}

// The caller's own object, which the window's background colour is written into.
vexbind::Dictionary WebPreferencesOf(const vexbind::Dictionary& options) {
  vexbind::Dictionary preferences =
      options.Get<vexbind::Dictionary>("webPreferences")
          .value_or(vexbind::Dictionary::CreateEmpty(options.isolate()));
  const auto color = options.Get<v8::Local<v8::Value>>("backgroundColor");
  if (color && !(*color)->IsUndefined()) preferences.Set("backgroundColor", *color);
  return preferences;
}

void Initialize(vexbind::Dictionary& exports) {
  const v8::Local<v8::Function> constructor = Window::GetConstructor(exports.isolate());
  vexbind::Dictionary(exports.isolate(), constructor)
      .SetMethod("fromId", &Window::FromWeakMapID)
      .SetMethod("getAllWindows", &Window::GetAll);
  exports.Set("BrowserWindow", constructor);
}

const NativeModule kModule("ostrel_browser_window", &Initialize);

}  // namespace

std::unique_ptr<Window> Window::New(vexbind::Arguments& args) {
  if (!Browser::Get().is_ready()) {
    throw vexbind::Error("Cannot create BrowserWindow before app is ready");
  }
  if (args.Length() > 1) args.ThrowError();
  vexbind::Dictionary options = args.GetNext<vexbind::Dictionary>().value_or(
      vexbind::Dictionary::CreateEmpty(args.isolate()));
  return std::make_unique<Window>(options);
}

Window* Window::From(v8::Isolate* isolate, const NativeWindow* window) {
  return window ? FromWrappedClass(isolate, *window) : nullptr;
}

Window::Window(vexbind::Dictionary& options) {
  v8::Isolate* const isolate = options.isolate();
  const WindowOptions window_options = ReadWindowOptions(options);
  const std::optional<gfx::Image> icon = options.Get<gfx::Image>("icon");
  Window* parent = options.Get<Window*>("parent").value_or(nullptr);

  // A window may take a page that exists, and then lets it load what it has been asked for.
  vexbind::Handle<WebContents> page;
  const auto given_page = options.Get<v8::Local<v8::Value>>("webContents");
  const bool adopts = given_page && !(*given_page)->IsNullOrUndefined();
  if (adopts) {
    WebContents* const given = options.Get<WebContents*>("webContents").value_or(nullptr);
    if (!given || !given->NeedsWindow())
      throw vexbind::TypeError("`webContents` must be a page that is in no window");
    page = vexbind::CreateHandle(given);
  } else {
    page = WebContents::Create(isolate, WebPreferencesOf(options));
  }
  if (page) vexbind::Dictionary(isolate, page.ToV8()).Set("browserWindowOptions", options);

  // No script runs from here on, but one may have run by now.
  if (!page || page->IsDestroyed()) throw vexbind::Error("Object has been destroyed");
  if (parent && parent->window().IsClosed()) parent = nullptr;

  web_contents_.Reset(isolate, page.ToV8());
  if (parent) parent_.Reset(isolate, parent->GetWrapper());
  window_ = std::make_unique<NativeWindowViews>(*page->GetWebContents(), window_options,
                                                parent ? &parent->window() : nullptr);
  Observe(page->GetWebContents());
  if (!adopts) web_contents()->SetRequestsBlocked(true);
  window_->browser()->set_id(-1);
  page->SetOwnerWindow(*window_);
  if (icon) window_->widget().SetIcon(*icon);
  window_->InitFromOptions(window_options);
  if (adopts) web_contents()->ResumeLoadingCreatedWebContents();
}

void Window::InitWith(v8::Isolate* isolate, v8::Local<v8::Object> wrapper) {
  self_.Reset(isolate, wrapper);
  window_->AddObserver(this);
  TrackableObject::InitWith(isolate, wrapper);
  if (window_->IsClosed()) return;

  AttachAsUserData(*window_);
  window_->browser()->set_id(ID());
  Emit("initialized");
}

void Window::WillDestroy() {
  // Or a listener that replaces each closed window would keep the process from ending.
  if (Browser::Get().is_shutting_down() && !window_->IsClosed()) window_->RemoveObserver(this);
  window_->CloseContents();
  // In case the contents were in the middle of closing.
  window_->CloseImmediately();
}

void Window::WillCloseWindow(bool& prevent_default) { prevent_default = Emit("close"); }

void Window::OnContentsClosed() {
  for (Window* const child : GetChildWindows()) child->window().CloseContents();
}

void Window::OnWindowClosed() {
  const v8::HandleScope handles(isolate());
  Emit("will-close");
  // Not through its wrapper, which a script may have destroyed.
  if (web_contents()) web_contents()->Destroy();
  window_->RemoveObserver(this);
  MarkDestroyed();
  Emit("closed");
  Destroy();
  self_.Reset();
}

void Window::OnWindowFocus() {
  MarkLastActive();
  Emit("focus");
}

void Window::OnWindowShow() {
  if (window_->widget().IsActive()) MarkLastActive();
  Emit("show");
}

void Window::MarkLastActive() {
  if (WindowBrowser* const browser = window_->browser()) BrowserList::SetLastActive(*browser);
}

void Window::NotifyReady() {
  if (web_contents()) web_contents()->SetRequestsBlocked(false);
}

v8::Local<v8::Value> Window::GetWebContents() const { return web_contents_.Get(isolate()); }

v8::Local<v8::Value> Window::GetParentWindow() const {
  if (parent_.IsEmpty()) return v8::Null(isolate());
  return parent_.Get(isolate());
}

std::vector<Window*> Window::GetChildWindows() const {
  const v8::HandleScope handles(isolate());
  std::vector<Window*> children;
  for (const v8::Local<v8::Object> wrapper : GetAll(isolate())) {
    Window* const window = *vexbind::ConvertFromV8<Window*>(isolate(), wrapper);
    if (window->parent_ == self_) children.push_back(window);
  }
  return children;
}

bool Window::HookWindowMessage(uint32_t message, MessageHook hook) {
  message_hooks_[message] = std::move(hook);
  return true;
}

void Window::OnWindowMessage(uint32_t message, uint64_t w_param, uint64_t l_param) {
  const auto found = message_hooks_.find(message);
  if (found == message_hooks_.end()) return;
  const MessageHook hook = found->second;  // It may unhook itself.
  hook({w_param}, {l_param});
}

}  // namespace ostrel::api
