#include <algorithm>

#include "ostrel/browser/api/ostrel_api_menu.h"
#include "ostrel/browser/api/ostrel_api_window.h"
#include "ostrel/common/vexbind_converters/gfx_converter.h"
#include "ostrel/common/vexbind_converters/image_converter.h"
#include "platform/base/logging.h"
#include "vexbind/nullable.h"

template <>
struct vexbind::Converter<ostrel::TaskbarHost::ThumbarButton> {
  using Button = ostrel::TaskbarHost::ThumbarButton;

  static std::optional<Button> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
    const std::optional<Dictionary> object = ConvertFromV8<Dictionary>(isolate, value);
    if (!object) return std::nullopt;
    Button button;
    button.on_click = object->Get<std::function<void()>>("click").value_or(nullptr);
    button.tooltip = object->Get<std::string>("tooltip").value_or("");
    button.flags = object->Get<std::vector<std::string>>("flags").value_or(button.flags);
    const std::optional<gfx::Image> icon = object->Get<gfx::Image>("icon");
    if (!icon) return std::nullopt;
    button.icon = *icon;
    return button;
  }
};

namespace ostrel::api {
namespace {

using Native = NativeWindowViews;
using Style = ui::WindowStyle;

// Makes a script method of a function whose first parameter is the receiver's native window.
template <typename Result, typename... Args>
auto Bind(std::function<Result(Native&, Args...)> function) {
  return [function](vexbind::This<Window> self, Args... args) -> Result {
    return function(self->window(), std::forward<Args>(args)...);
  };
}

template <typename Class>
Class& PartOf(Native& window) {
  if constexpr (std::is_same_v<Class, ui::Window>) {
    return window.widget();
  } else if constexpr (std::is_same_v<Class, TaskbarHost>) {
    return window.taskbar_host();
  } else if constexpr (std::is_same_v<Class, WindowMenu>) {
    return window.menu();
  } else {
    return window;
  }
}

// Forward takes a method of the native window or of one of its parts, or a function of the window.
template <typename Function>
auto Forward(Function function) {
  return Bind(std::function(function));
}

template <typename Result, typename Class, typename... Args>
auto Forward(Result (Class::*method)(Args...)) {
  return Forward([=](Native& w, Args... args) { return (PartOf<Class>(w).*method)(args...); });
}

template <typename Result, typename Class>
auto Forward(Result (Class::*getter)() const) {
  return Forward([=](Native& w) { return (PartOf<Class>(w).*getter)(); });
}

auto StyleSetter(bool Style::*flag) {
  return Forward([=](Native& w, bool on) { w.SetStyleFlag(flag, on); });
}

auto StyleGetter(bool Style::*flag) {
  return Forward([=](Native& w) { return w.widget().GetStyle().*flag; });
}

auto SizeSetter(void (Native::*setter)(gfx::Size)) {
  return Forward([=](Native& w, int width, int height) {
    (w.*setter)({std::max(width, 0), std::max(height, 0)});
  });
}

auto SizeGetter(gfx::Size (Native::*getter)() const) {
  return Forward([=](Native& w) {
    const gfx::Size size = (w.*getter)();
    return std::vector{size.width, size.height};
  });
}

std::vector<int> GetPosition(Native& window) {
  const gfx::Rect bounds = window.GetBounds();
  return {bounds.x, bounds.y};
}

void SetProgressBar(Native& window, double progress, std::optional<vexbind::Dictionary> options) {
  using enum ui::Taskbar::ProgressState;
  const std::optional<std::string> mode = options ? options->Get<std::string>("mode") : "";
  window.taskbar_host().SetProgressBar(progress, mode == "none"            ? kNone
                                                 : mode == "indeterminate" ? kIndeterminate
                                                 : mode == "error"         ? kError
                                                 : mode == "paused"        ? kPaused
                                                                           : kNormal);
}

void SetContentProtection(Native&, bool enable) {
  if (enable) LOG(WARNING) << "Content protection is unavailable: any X client can read a window";
}

constexpr char kInvalidMenu[] = "Invalid Menu";

// The window's wrapper keeps the menu alive.
void SetMenu(vexbind::This<Window> self, v8::Isolate* isolate,
             vexbind::Nullable<vexbind::Handle<Menu>, kInvalidMenu> menu) {
  vexbind::Dictionary(isolate, self->GetWrapper()).SetHidden("menu", menu.value);
  self->window().SetMenu(menu.value ? &menu.value->model() : nullptr);
}

void AddMenuMethods(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("setMenu", &SetMenu)
      .SetMethod("setAutoHideMenuBar", Forward(&WindowMenu::SetAutoHideMenuBar))
      .SetMethod("isMenuBarAutoHide", Forward(&WindowMenu::IsMenuBarAutoHide))
      .SetMethod("setMenuBarVisibility", Forward(&WindowMenu::SetMenuBarVisibility))
      .SetMethod("isMenuBarVisible", Forward(&WindowMenu::IsMenuBarVisible));
}

void AddStateMethods(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("close", Forward(&Native::Close))
      .SetMethod("focus", Forward([](Native& w) { w.Focus(true); }))
      .SetMethod("blur", Forward([](Native& w) { w.Focus(false); }))
      .SetMethod("isFocused", Forward(&ui::Window::IsActive))
      .SetMethod("show", Forward(&Native::Show))
      .SetMethod("showInactive", Forward(&Native::ShowInactive))
      .SetMethod("hide", Forward(&Native::Hide))
      .SetMethod("isVisible", Forward(&ui::Window::IsVisible))
      .SetMethod("isEnabled", Forward(&ui::Window::IsEnabled))
      .SetMethod("isModal", Forward(&Native::is_modal))
      .SetMethod("maximize", Forward(&Native::Maximize))
      .SetMethod("unmaximize", Forward(&Native::Unmaximize))
      .SetMethod("isMaximized", Forward(&Native::IsMaximized))
      .SetMethod("minimize", Forward(&Native::Minimize))
      .SetMethod("restore", Forward(&Native::Restore))
      .SetMethod("isMinimized", Forward(&Native::IsMinimized))
      .SetMethod("setFullScreen", Forward(&Native::SetFullScreen))
      .SetMethod("isFullScreen", Forward(&Native::IsFullscreen))
      .SetMethod("setKiosk", Forward(&Native::SetFullScreen))
      .SetMethod("isKiosk", Forward(&Native::IsFullscreen))
      .SetMethod("setAlwaysOnTop", Forward(&ui::Window::SetAlwaysOnTop))
      .SetMethod("isAlwaysOnTop", Forward(&ui::Window::IsAlwaysOnTop))
      .SetMethod("flashFrame", Forward(&ui::Window::FlashFrame))
      .SetMethod("setVisibleOnAllWorkspaces", Forward(&ui::Window::SetVisibleOnAllWorkspaces))
      .SetMethod("isVisibleOnAllWorkspaces", Forward([](Native&) { return false; }))
      .SetMethod("focusOnWebView", Forward(&Native::FocusOnWebView))
      .SetMethod("blurWebView", Forward(&Native::BlurWebView))
      .SetMethod("isWebViewFocused", Forward(&Native::IsWebViewFocused));
}

void AddGeometryMethods(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("center", Forward(&Native::Center))
      .SetMethod("getBounds", Forward(&Native::GetBounds))
      .SetMethod("setBounds", Forward(&Native::SetBounds))
      .SetMethod("getContentBounds", Forward(&Native::GetContentBounds))
      .SetMethod("setContentBounds", Forward(&Native::SetContentBounds))
      .SetMethod("getPosition", Forward(&GetPosition))
      .SetMethod("setPosition", Forward([](Native& w, int x, int y) {
                   w.SetPosition({x, y});
                 }))
      .SetMethod("getSize", SizeGetter(&Native::GetSize))
      .SetMethod("setSize", SizeSetter(&Native::SetSize))
      .SetMethod("getContentSize", SizeGetter(&Native::GetContentSize))
      .SetMethod("setContentSize", SizeSetter(&Native::SetContentSize))
      .SetMethod("getMinimumSize", SizeGetter(&Native::GetMinimumSize))
      .SetMethod("setMinimumSize", SizeSetter(&Native::SetMinimumSize))
      .SetMethod("getMaximumSize", SizeGetter(&Native::GetMaximumSize))
      .SetMethod("setMaximumSize", SizeSetter(&Native::SetMaximumSize));
}

void AddAppearanceMethods(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("setResizable", StyleSetter(&Style::resizable))
      .SetMethod("isResizable", StyleGetter(&Style::resizable))
      .SetMethod("setMovable", StyleSetter(&Style::movable))
      .SetMethod("isMovable", StyleGetter(&Style::movable))
      .SetMethod("setMinimizable", StyleSetter(&Style::minimizable))
      .SetMethod("isMinimizable", StyleGetter(&Style::minimizable))
      .SetMethod("setMaximizable", StyleSetter(&Style::maximizable))
      .SetMethod("isMaximizable", StyleGetter(&Style::maximizable))
      .SetMethod("setClosable", StyleSetter(&Style::closable))
      .SetMethod("isClosable", StyleGetter(&Style::closable))
      .SetMethod("setHasShadow", StyleSetter(&Style::has_shadow))
      .SetMethod("hasShadow", StyleGetter(&Style::has_shadow))
      .SetMethod("setFullScreenable", Forward(&Native::SetFullScreenable))
      .SetMethod("isFullScreenable", Forward(&Native::IsFullScreenable))
      .SetMethod("setFocusable", Forward(&Native::SetFocusable))
      .SetMethod("setIgnoreMouseEvents", Forward(&ui::Window::SetIgnoreMouseEvents))
      .SetMethod("setContentProtection", Forward(&SetContentProtection))
      .SetMethod("setTitle", Forward(&Native::SetTitle))
      .SetMethod("getTitle", Forward(&Native::GetTitle))
      .SetMethod("setBackgroundColor", Forward(&Native::SetBackgroundColor))
      .SetMethod("setIcon", Forward(&ui::Window::SetIcon));
}

void AddTaskbarMethods(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("setSkipTaskbar", Forward(&Native::SetSkipTaskbar))
      .SetMethod("setProgressBar", Forward(&SetProgressBar))
      .SetMethod("setOverlayIcon",
                 Forward([](Native& w, const gfx::Image& icon, const std::string& description) {
                   w.taskbar_host().SetOverlayIcon(icon, description);
                 }))
      .SetMethod("setThumbarButtons", Forward(&TaskbarHost::SetThumbarButtons))
      .SetMethod("setThumbnailClip", Forward(&TaskbarHost::SetThumbnailClip))
      .SetMethod("setThumbnailToolTip", Forward(&TaskbarHost::SetThumbnailToolTip));
}

// These belong to other systems. They exist so that one application runs everywhere.
void AddForeignMethods(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("setAspectRatio", Forward([](Native&, double ratio) {}))
      .SetMethod("setSheetOffset", Forward([](Native&, double offset) {}))
      .SetMethod("setRepresentedFilename", Forward([](Native&, std::string name) {}))
      .SetMethod("getRepresentedFilename", Forward([](Native&) { return ""; }))
      .SetMethod("setDocumentEdited", Forward([](Native&, bool edited) {}))
      .SetMethod("isDocumentEdited", Forward([](Native&) { return false; }));
}

}  // namespace

void Window::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.MakeDestroyable()
      .SetProperty("id", &Window::ID)
      .SetProperty("webContents", &Window::GetWebContents)
      .SetMethod("notifyReady", &Window::NotifyReady)
      .SetMethod("getParentWindow", &Window::GetParentWindow)
      .SetMethod("getChildWindows", &Window::GetChildWindows)
      .SetMethod("getNativeWindowHandle",
                 Forward([](Native& w) { return MachineWord{w.widget().GetNativeHandle()}; }))
      .SetMethod("hookWindowMessage", &Window::HookWindowMessage)
      .SetMethod("isWindowMessageHooked", &Window::IsWindowMessageHooked)
      .SetMethod("unhookWindowMessage", &Window::UnhookWindowMessage)
      .SetMethod("unhookAllWindowMessages", &Window::UnhookAllWindowMessages);
  AddStateMethods(prototype);
  AddMenuMethods(prototype);
  AddGeometryMethods(prototype);
  AddAppearanceMethods(prototype);
  AddTaskbarMethods(prototype);
  AddForeignMethods(prototype);
}

}  // namespace ostrel::api
