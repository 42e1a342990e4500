// The page's tools: saving, printing, finding, capture, input, zoom and audio.

#include <node_buffer.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "chromium_src/chrome/browser/printing/print_preview_message_handler.h"
#include "chromium_src/chrome/browser/ui/zoom/zoom_controller.h"
#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "ostrel/browser/api/save_page_handler.h"
#include "ostrel/browser/native_window.h"
#include "ostrel/common/api/ostrel_api_native_image.h"
#include "ostrel/common/vexbind_converters/blink_converter.h"
#include "ostrel/common/vexbind_converters/gfx_converter.h"
#include "ostrel/common/vexbind_converters/value_converter.h"
#include "platform/base/logging.h"
#include "platform/base/strings.h"
#include "platform/base/task_runner.h"

namespace ostrel::api {
namespace {

std::optional<content::SavePageType> ToSavePageType(std::string_view text) {
  const std::string type = base::ToLowerAscii(text);
  if (type == "htmlonly") return content::SavePageType::kHtmlOnly;
  if (type == "htmlcomplete") return content::SavePageType::kHtmlComplete;
  if (type == "mhtml") return content::SavePageType::kMhtml;
  return std::nullopt;
}

using content::WebRtcIpHandlingPolicy;
constexpr std::pair<std::string_view, WebRtcIpHandlingPolicy> kWebRtcPolicies[] = {
    {"default", WebRtcIpHandlingPolicy::kDefault},
    {"default_public_and_private_interfaces",
     WebRtcIpHandlingPolicy::kDefaultPublicAndPrivateInterfaces},
    {"default_public_interface_only", WebRtcIpHandlingPolicy::kDefaultPublicInterfaceOnly},
    {"disable_non_proxied_udp", WebRtcIpHandlingPolicy::kDisableNonProxiedUdp},
};

// Run where the page's own scripts cannot change what it calls.
constexpr char kServiceWorkerWorld[] = "Service workers";
constexpr char kUnregisterServiceWorker[] = R"((async () => {
  const scope = location.href;
  const registration = await navigator.serviceWorker?.getRegistration(scope);
  return Boolean(registration?.scope === scope && await registration.unregister());
})())";

}  // namespace

void WebContents::BuildToolsPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("savePage", &WebContents::SavePage)
      .SetMethod("print", &WebContents::Print)
      .SetMethod("_printToPDF", &WebContents::PrintToPDF)
      .SetMethod("findInPage", &WebContents::FindInPage)
      .SetMethod("stopFindInPage", &WebContents::StopFindInPage)
      .SetMethod("capturePage", &WebContents::CapturePage)
      .SetMethod("sendInputEvent", &WebContents::SendInputEvent)
      .SetMethod("setAudioMuted", &WebContents::SetAudioMuted)
      .SetMethod("isAudioMuted", &WebContents::IsAudioMuted)
      .SetMethod("getZoomPercent", &WebContents::GetZoomPercent)
      .SetMethod("enableDeviceEmulation", &WebContents::EnableDeviceEmulation)
      .SetMethod("disableDeviceEmulation", &WebContents::DisableDeviceEmulation)
      .SetMethod("enablePreferredSizeMode", &WebContents::EnablePreferredSizeMode)
      .SetMethod("getPreferredSize", &WebContents::GetPreferredSize)
      .SetMethod("setSize", &WebContents::SetSize)
      .SetMethod("setZoomLevel", &WebContents::SetZoomLevel)
      .SetMethod("zoomIn", &WebContents::ZoomIn)
      .SetMethod("zoomOut", &WebContents::ZoomOut)
      .SetMethod("zoomReset", &WebContents::ZoomReset)
      .SetMethod("copyImageAt", &WebContents::CopyImageAt)
      .SetMethod("focus", &WebContents::Focus)
      .SetMethod("isFocused", &WebContents::IsFocused)
      .SetMethod("replace", &WebContents::Replace)
      .SetMethod("replaceMisspelling", &WebContents::ReplaceMisspelling)
      .SetMethod("showDefinitionForSelection", [] {})
      .SetMethod("unregisterServiceWorker", &WebContents::UnregisterServiceWorker)
      .SetMethod("setWebRTCIPHandlingPolicy", &WebContents::SetWebRTCIPHandlingPolicy)
      .SetMethod("getWebRTCIPHandlingPolicy", &WebContents::GetWebRTCIPHandlingPolicy);
  using content::EditCommand;
  prototype.SetMethod("undo", &WebContents::Edit<EditCommand::kUndo>)
      .SetMethod("redo", &WebContents::Edit<EditCommand::kRedo>)
      .SetMethod("cut", &WebContents::Edit<EditCommand::kCut>)
      .SetMethod("copy", &WebContents::Edit<EditCommand::kCopy>)
      .SetMethod("paste", &WebContents::Edit<EditCommand::kPaste>)
      .SetMethod("pasteAndMatchStyle", &WebContents::Edit<EditCommand::kPasteAndMatchStyle>)
      .SetMethod("delete", &WebContents::Edit<EditCommand::kDelete>)
      .SetMethod("selectAll", &WebContents::Edit<EditCommand::kSelectAll>)
      .SetMethod("collapseSelection", &WebContents::Edit<EditCommand::kCollapseSelection>);
}

bool WebContents::SavePage(vexbind::Arguments& args) {
  const auto path = args.Require<std::filesystem::path>();
  const auto type = ToSavePageType(args.Require<std::string>());
  if (!type) args.ThrowError();
  auto done = args.Require<SavePageHandler::Callback>();
  return SavePageHandler::Start(isolate(), page(), path, *type, std::move(done));
}

// "silent" and "printBackground" are taken, and change nothing.
void WebContents::Print(vexbind::Arguments& args) {
  if (!args.PeekNext().IsEmpty() && !args.PeekNext()->IsUndefined())
    args.Require<base::DictionaryValue>();
  if (type_ == Type::kRemote || !web_contents()) return;
  page().Print([](bool printed) {
    if (!printed) LOG(INFO) << "The page was not printed";
  });
}

void WebContents::PrintToPDF(base::Value settings, PrintCallback done) {
  // A page that this wrapper merely watches is no one's to print.
  if (type_ == Type::kRemote) {
    return base::UiThread().PostTask([isolate = isolate(), done = std::move(done)] {
      const v8::HandleScope handles(isolate);
      done(v8::Exception::Error(vexbind::StringToV8(isolate, "Fail to generate PDF")),
           v8::Null(isolate));
    });
  }
  PrintPreviewMessageHandler::For(page()).HandleGetPreview(
      settings, [isolate = isolate(), done = std::move(done)](std::optional<std::string> pdf) {
        const v8::HandleScope handles(isolate);
        v8::Local<v8::Object> buffer;
        if (!pdf || !node::Buffer::Copy(isolate, pdf->data(), pdf->size()).ToLocal(&buffer)) {
          return done(v8::Exception::Error(vexbind::StringToV8(isolate, "Fail to generate PDF")),
                      v8::Null(isolate));
        }
        done(v8::Null(isolate), buffer);
      });
}

int WebContents::FindInPage(vexbind::Arguments& args) {
  // The count moves on for a refused search too.
  const int request_id = ++find_request_id_;
  const auto text = args.GetNext<std::string>();
  if (!text || text->empty()) throw vexbind::Error("Must provide a non-empty search content");
  const content::FindOptions options =
      args.GetNext<content::FindOptions>().value_or(content::FindOptions());
  page().Find(*text, options, lifetime_.Guard([this, request_id](const content::FindResult& found) {
    if (!web_contents()) return;
    const v8::HandleScope handles(isolate());
    vexbind::Dictionary result = vexbind::Dictionary::CreateEmpty(isolate());
    result.Set("requestId", request_id);
    result.Set("matches", found.matches);
    result.Set("selectionArea", gfx::Rect());
    result.Set("activeMatchOrdinal", found.active_match_ordinal);
    result.Set("finalUpdate", true);
    Emit("found-in-page", result);
  }));
  return request_id;
}

void WebContents::StopFindInPage(content::StopFindAction action) { page().StopFinding(action); }

void WebContents::CapturePage(vexbind::Arguments& args) {
  gfx::Rect rect;
  if (args.Length() > 1) rect = args.Require<gfx::Rect>();
  auto done = args.Require<std::function<void(v8::Local<v8::Value>)>>();
  // A zero width or height means the whole view; a negative origin counts from 0, and the area
  // ends where integers do.
  if (rect.width == 0 || rect.height == 0) rect = gfx::Rect();
  rect.x = std::max(rect.x, 0);
  rect.y = std::max(rect.y, 0);
  rect.width = std::clamp(rect.width, 0, std::numeric_limits<int>::max() - rect.x);
  rect.height = std::clamp(rect.height, 0, std::numeric_limits<int>::max() - rect.y);
  page().CopyFromSurface(rect, [isolate = isolate(), done = std::move(done)](gfx::Image image) {
    const v8::HandleScope handles(isolate);
    done(vexbind::ConvertToV8(isolate, NativeImage::Create(isolate, std::move(image))));
  });
}

void WebContents::SendInputEvent(v8::Local<v8::Value> event) {
  using Type = ui::InputEvent::Type;
  switch (vexbind::GetWebInputEventType(isolate(), event)) {
    case Type::kMouseDown:
    case Type::kMouseUp:
    case Type::kMouseMove:
    case Type::kMouseEnter:
    case Type::kMouseLeave:
    case Type::kContextMenu:
      if (const auto mouse = vexbind::ConvertFromV8<ui::MouseEvent>(isolate(), event))
        return page().ForwardMouseEvent(*mouse);
      break;
    case Type::kRawKeyDown:
    case Type::kKeyUp:
    case Type::kChar:
      if (const auto key = vexbind::ConvertFromV8<ui::KeyEvent>(isolate(), event))
        return page().ForwardKeyboardEvent(*key);
      break;
    case Type::kMouseWheel:
      if (const auto wheel = vexbind::ConvertFromV8<ui::WheelEvent>(isolate(), event))
        return page().ForwardWheelEvent(*wheel);
      break;
    default:
      break;
  }
  throw vexbind::Error("Invalid event object");
}

int WebContents::GetZoomPercent() const {
  const ZoomController* const zoom = page().GetUserData<ZoomController>();
  return zoom ? zoom->GetZoomPercent() : 100;
}

void WebContents::SetZoomLevel(double level) {
  if (auto* const zoom = page().GetUserData<ZoomController>()) zoom->SetZoomLevel(level);
}

void WebContents::ZoomIn() {
  if (auto* const zoom = page().GetUserData<ZoomController>())
    zoom->Zoom(ZoomController::Step::kIn);
}

void WebContents::ZoomOut() {
  if (auto* const zoom = page().GetUserData<ZoomController>())
    zoom->Zoom(ZoomController::Step::kOut);
}

void WebContents::ZoomReset() {
  if (auto* const zoom = page().GetUserData<ZoomController>())
    zoom->Zoom(ZoomController::Step::kReset);
}

bool WebContents::IsFocused() const {
  if (type_ != Type::kBackgroundPage) {
    if (const NativeWindow* window = owner_window(); window && !window->widget().IsActive())
      return false;
  }
  return page().HasFocus();
}

void WebContents::GetPreferredSize(vexbind::Arguments& args) {
  auto done = args.GetNext<std::function<void(gfx::Size)>>();
  if (!done) throw vexbind::Error("`callback` is a required field");
  (*done)(page().GetPreferredSize());
}

// The engine sizes a page by its view alone.
void WebContents::SetSize(const vexbind::Dictionary& options) { LOG(ERROR) << "NOT IMPLEMENTED"; }

// Only the worker whose scope is the page's URL.
void WebContents::UnregisterServiceWorker(std::function<void(bool)> done) {
  const content::ScriptInjection script{
      .code = kUnregisterServiceWorker, .world_name = kServiceWorkerWorld, .wants_result = true};
  page().ExecuteScript(
      script, [done = std::move(done)](const std::string& error, const GURL&, base::Value result) {
        done(error.empty() && base::As<bool>(result).value_or(false));
      });
}

void WebContents::SetWebRTCIPHandlingPolicy(const std::string& policy) {
  for (const auto& [name, value] : kWebRtcPolicies) {
    if (name == policy && value != page().GetWebRtcIpHandlingPolicy())
      return page().SetWebRtcIpHandlingPolicy(value);
  }
}

std::string_view WebContents::GetWebRTCIPHandlingPolicy() const {
  for (const auto& [name, value] : kWebRtcPolicies) {
    if (value == page().GetWebRtcIpHandlingPolicy()) return name;
  }
  return "default";
}

void WebContents::ContentsZoomChange(bool zoom_in) {
  zoom_in ? ZoomIn() : ZoomOut();
  Emit("contents-zoom-change", zoom_in);
}

void WebContents::DidChangeContentsSize(const gfx::Size& size) {
  if (preferred_size_mode_) Emit("preferred-size-changed", size);
}

}  // namespace ostrel::api
