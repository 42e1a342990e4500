// The messages between a page and its wrapper.

#include <algorithm>

#include "halvek/common/shared_memory_wrapper.h"
#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "ostrel/common/mouse_util.h"
#include "ostrel/common/vexbind_converters/gfx_converter.h"
#include "ostrel/common/vexbind_converters/image_converter.h"
#include "ostrel/common/vexbind_converters/value_converter.h"
#include "platform/content/cursor.h"

namespace ostrel::api {
namespace {

// What the application takes for the runtime's word. A page must not be able to say it.
// clang-format off
constexpr std::string_view kOwnEvents[] = {
    "activate", "close", "console-message", "context-menu", "crashed", "cursor-changed",
    "destroyed", "did-change-theme-color", "did-fail-load", "did-fail-provisional-load",
    "did-finish-load", "did-finish-navigation", "did-get-redirect-request",
    "did-get-response-details", "did-navigate", "did-navigate-in-page", "did-start-loading",
    "did-start-navigation", "did-stop-loading", "document-available", "document-onload",
    "dom-ready", "enter-html-full-screen", "error", "leave-html-full-screen",
    "load-progress-changed", "load-start", "media-paused", "media-started-playing", "move",
    "navigation-entry-commited", "newListener", "page-favicon-updated", "page-title-updated",
    "register-navigator-handler", "removeListener", "render-view-created", "render-view-deleted",
    "render-view-ready", "repost-form-warning", "responsive", "security-style-changed",
    "unregister-navigator-handler", "unresponsive", "update-target-url", "will-destroy",
};
// clang-format on

}  // namespace

void WebContents::BuildMessagesPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("_send", &WebContents::SendIPCMessage)
      .SetMethod("_sendShared", &WebContents::SendIPCSharedMemory);
}

bool WebContents::SendIPCMessage(bool send_to_all, std::string channel, base::ListValue arguments) {
  PageChannel::From(page()).Send(
      OstrelViewMsg_Message{send_to_all, std::move(channel), std::move(arguments)});
  return !page().IsCrashed();
}

bool WebContents::SendIPCSharedMemory(std::string channel, halvek::SharedMemoryWrapper& block) {
  const v8::Local<v8::Value> value = block.ReadValue();
  if (value.IsEmpty()) return false;
  base::Value tree = V8ValueConverter::FromV8Value(isolate(), value).value_or(nullptr);
  PageChannel::From(page()).Send(OstrelViewMsg_Message_Shared{std::move(channel), std::move(tree)});
  return !page().IsCrashed();
}

void WebContents::OnRendererMessage(const std::string& channel, const base::ListValue& arguments,
                                    PageChannel::Reply reply) {
  if (std::ranges::find(kOwnEvents, channel) == std::end(kOwnEvents))
    EmitWithSender(channel, std::move(reply), arguments);
}

void WebContents::OnRendererMessageShared(const std::string& channel, const base::Value& value) {
  const v8::HandleScope handles(isolate());
  const auto block =
      halvek::SharedMemoryWrapper::CreateFrom(isolate(), vexbind::ConvertToV8(isolate(), value));
  Emit("ipc-message", std::vector{vexbind::ConvertToV8(isolate(), channel),
                                  vexbind::ConvertToV8(isolate(), block)});
}

void WebContents::DidChangeCursor(const content::Cursor& cursor) {
  const std::string_view type = CursorTypeToString(static_cast<int>(cursor.type));
  if (cursor.image.IsEmpty()) {
    Emit("cursor-changed", type);
  } else {
    Emit("cursor-changed", type, cursor.image, cursor.image_scale_factor, cursor.image.size(),
         cursor.hotspot);
  }
}

}  // namespace ostrel::api
