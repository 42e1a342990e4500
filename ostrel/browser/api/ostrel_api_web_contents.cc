#include "ostrel/browser/api/ostrel_api_web_contents.h"

#include "chromium_src/chrome/browser/ui/zoom/zoom_controller.h"
#include "halvek/browser/autofill/ostrel_autofill_client.h"
#include "halvek/browser/password_manager/halvek_password_manager_client.h"
#include "halvek/browser/renderer_preferences_helper.h"
#include "halvek/browser/tabs/tab_helper.h"
#include "ostrel/browser/api/ostrel_api_debugger.h"
#include "ostrel/browser/api/ostrel_api_session.h"
#include "ostrel/browser/api/ostrel_api_window.h"
#include "ostrel/browser/bluetooth_chooser.h"
#include "ostrel/browser/web_contents_preferences.h"
#include "ostrel/browser/web_view/web_view_guest.h"
#include "ostrel/common/api/ostrel_api_native_image.h"
#include "ostrel/common/native_module.h"
#include "ostrel/common/vexbind_converters/value_converter.h"
#include "platform/ui/drag.h"

namespace ostrel::api {
namespace {

Session& SessionFor(v8::Isolate* isolate, const vexbind::Dictionary& options) {
  if (const auto session = options.Get<Session*>("partition")) return **session;

  const auto partition = options.Get<std::string>("partition");
  base::DictionaryValue session_options;
  if (const auto parent = options.Get<std::string>("parent_partition"); parent && partition)
    session_options["parent_partition"] = *parent;
  return *Session::FromPartition(isolate, partition.value_or(""), session_options);
}

void Initialize(vexbind::Dictionary& exports) {
  exports.Set("WebContents", WebContents::GetConstructor(exports.isolate()))
      .SetMethod("create", &WebContents::Create)
      .SetMethod("fromId", &WebContents::FromWeakMapID)
      .SetMethod("getAllWebContents", &WebContents::GetAll)
      .SetMethod("fromTabID", &WebContents::FromTabID)
      .SetMethod("createTab", &WebContents::CreateTab);
}

const NativeModule kModule("ostrel_browser_web_contents", &Initialize);

}  // namespace

void WebContents::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.MakeDestroyable()
      .SetMethod("getId", &WebContents::GetTabId)
      .SetMethod("equal", &WebContents::Equal)
      .SetMethod("getType", &WebContents::GetType)
      .SetMethod("isGuest", &WebContents::IsGuest)
      .SetMethod("getWebPreferences", &WebContents::GetWebPreferences)
      .SetMethod("getOwnerBrowserWindow", &WebContents::GetOwnerBrowserWindow)
      .SetMethod("forceClose", &WebContents::ForceClose)
      .SetMethod("startDrag", &WebContents::StartDrag)
      .SetProperty("id", &WebContents::ID)
      .SetProperty("session", &WebContents::GetSession)
      .SetProperty("debugger", &WebContents::GetDebugger)
      .SetProperty("attached", &WebContents::IsAttached)
      .SetProperty("hostWebContents", &WebContents::GetHostWebContents)
      .SetProperty("guestInstanceId", &WebContents::GetGuestInstanceId);
  BuildNavigationPrototype(prototype);
  BuildMessagesPrototype(prototype);
  BuildTabsPrototype(prototype);
  BuildToolsPrototype(prototype);
  BuildDevToolsPrototype(prototype);
  BuildFormsPrototype(prototype);
}

vexbind::Handle<WebContents> WebContents::Create(v8::Isolate* isolate,
                                                 const vexbind::Dictionary& options) {
  return CreateWithParams(isolate, options, {SessionFor(isolate, options).browser_context()});
}

vexbind::Handle<WebContents> WebContents::CreateWithParams(v8::Isolate* isolate,
                                                           const vexbind::Dictionary& options,
                                                           const CreateParams& params) {
  auto& page = content::WebContents::Create(params.context);
  return Own(isolate, page, params.guest ? Type::kWebView : Type::kWindow, options);
}

vexbind::Handle<WebContents> WebContents::Own(v8::Isolate* isolate, content::WebContents& page,
                                              Type type, const vexbind::Dictionary& options) {
  WebContentsPreferences::CreateForWebContents(page, options);
  halvek::TabHelper::CreateForWebContents(page);
  halvek::HalvekPasswordManagerClient::CreateForWebContentsWithAutofillClient(
      page, &halvek::OstrelAutofillClient::CreateForWebContents(page));
  page.SetUserData(std::make_unique<ZoomController>(page));
  page.SetUserData(std::make_unique<halvek::RendererPreferencesHelper>(page));
  return Wrap(isolate, page, type);
}

vexbind::Handle<WebContents> WebContents::CreateFrom(v8::Isolate* isolate,
                                                     content::WebContents* page) {
  if (!page) return {};
  if (WebContents* const existing = FromWrappedClass(isolate, *page))
    return vexbind::CreateHandle(existing);
  if (page->IsBeingDestroyed()) return {};
  return Wrap(isolate, *page, Type::kRemote);
}

vexbind::Handle<WebContents> WebContents::CreateFrom(v8::Isolate* isolate,
                                                     content::WebContents* page, Type type) {
  if (!page) return {};
  if (WebContents* const existing = FromWrappedClass(isolate, *page))
    return vexbind::CreateHandle(existing);
  if (page->IsBeingDestroyed()) return {};
  if (type == Type::kRemote) return Wrap(isolate, *page, type);
  return Own(isolate, *page, type, vexbind::Dictionary::CreateEmpty(isolate));
}

vexbind::Handle<WebContents> WebContents::Wrap(v8::Isolate* isolate, content::WebContents& page,
                                               Type type) {
  const auto handle = Init(isolate, std::make_unique<WebContents>(page, type));
  if (handle && !handle->IsDestroyed()) {
    handle->self_.Reset(isolate, handle.ToV8());
    handle->AttachAsUserData(page);
  }
  return handle;
}

WebContents::WebContents(content::WebContents& page, Type type)
    : content::WebContentsObserver(&page), type_(type) {
  if (type != Type::kRemote) InitWithWebContents(page);
  if (auto* passwords = halvek::HalvekPasswordManagerClient::FromWebContents(page))
    passwords->SetApiWebContents(GetWeakPtr());
  if (auto* autofill = halvek::OstrelAutofillClient::FromWebContents(page))
    autofill->SetApiWebContents(GetWeakPtr());
  PageChannel::From(page).SetHost(this);
}

void WebContents::WillDestroy() {
  if (web_contents()) PageChannel::From(*web_contents()).SetHost(nullptr);
  ObserveTabStrip(nullptr);
  if (IsFullscreenForTabOrPending()) ExitFullscreenModeForTab();
  inspectable_.reset();
  devtools_web_contents_.Reset();
  ResetManagedWebContents();
  Emit("will-destroy");
  Observe(nullptr);
  RemoveFromWeakMap();
  MarkDestroyed();
  Emit("destroyed");
  self_.Reset();
}

content::WebContents& WebContents::page() const {
  if (!web_contents()) throw vexbind::Error("Object has been destroyed");
  return *web_contents();
}

void WebContents::ForceClose() {
  if (!web_contents()) return;
  if (WebViewGuest* const guest = WebViewGuest::FromWebContents(web_contents()))
    return guest->Destroy();
  web_contents()->Destroy();
}

std::string_view WebContents::GetType() const {
  switch (type_) {
    case Type::kWindow:
      return "window";
    case Type::kRemote:
      return "remote";
    case Type::kWebView:
      return "webview";
    case Type::kBackgroundPage:
      return "backgroundPage";
  }
  return "window";
}

int WebContents::GetGuestInstanceId() const {
  const WebViewGuest* const guest = WebViewGuest::FromWebContents(&page());
  return guest ? guest->guest_instance_id() : -1;
}

v8::Local<v8::Value> WebContents::GetHostWebContents() {
  const WebViewGuest* const guest = WebViewGuest::FromWebContents(&page());
  content::WebContents* const host = guest ? guest->embedder_web_contents() : nullptr;
  if (!host) return v8::Null(isolate());
  return CreateFrom(isolate(), host).ToV8();
}

bool WebContents::IsAttached() const {
  if (const WebViewGuest* const guest = WebViewGuest::FromWebContents(&page()))
    return guest->attached();
  return owner_window();
}

int WebContents::GetTabId() const { return halvek::TabHelper::IdForWebContents(&page()); }

base::Value WebContents::GetWebPreferences() const {
  const auto* const preferences = page().GetUserData<WebContentsPreferences>();
  return preferences ? base::Value(preferences->web_preferences()) : base::Value();
}

Window* WebContents::GetOwnerBrowserWindow() const {
  return Window::From(isolate(), owner_window());
}

v8::Local<v8::Value> WebContents::GetSession() {
  return Session::CreateFrom(isolate(), page().GetBrowserContext()).ToV8();
}

v8::Local<v8::Value> WebContents::GetDebugger() {
  if (debugger_.IsEmpty()) debugger_.Reset(isolate(), Debugger::Create(isolate(), page()).ToV8());
  return debugger_.Get(isolate());
}

// Returns once the files have been dropped or the drag given up; scripts run meanwhile.
void WebContents::StartDrag(const vexbind::Dictionary& item) {
  std::vector<std::filesystem::path> files;
  if (const auto many = item.Get<std::vector<std::filesystem::path>>("files")) {
    files = std::move(*many);
  } else if (const auto one = item.Get<std::filesystem::path>("file")) {
    files.push_back(std::move(*one));
  }
  const auto icon = item.Get<NativeImage*>("icon");
  if (!icon || !*icon) throw vexbind::Error("icon must be set");
  if (files.empty()) throw vexbind::Error("There is nothing to drag");
  ui::DragFileItems(files, (*icon)->image(), page().GetView());
}

// The engine ends the chooser before the page goes, but the wrapper may go first.
std::unique_ptr<content::BluetoothChooser> WebContents::RunBluetoothChooser(
    content::BluetoothChooser::EventHandler handler) {
  const auto ask = [isolate = isolate(), page = web_contents()](
                       const std::vector<BluetoothChooser::Device>& devices,
                       std::function<void(const std::string&)> choose) {
    WebContents* const wrapper = FromWrappedClass(isolate, *page);
    if (!wrapper || wrapper->IsDestroyed()) return false;
    const v8::HandleScope handles(isolate);
    base::Value list = base::Value::array();
    for (const BluetoothChooser::Device& device : devices)
      list.push_back({{"deviceName", device.name}, {"deviceId", device.id}});
    const auto answer = vexbind::CreateFunction(
        isolate, vexbind::ToNativeFunction([choose](const std::string& id) { choose(id); }));
    return wrapper->Emit("select-bluetooth-device", list, answer);
  };
  return std::make_unique<BluetoothChooser>(ask, std::move(handler));
}

}  // namespace ostrel::api
