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

// The channels of the runtime's own page scripts. A page may choose no other: whatever it chose
// would arrive as an event of its wrapper, which the application takes for the runtime's word.
constexpr std::string_view kPageChannels[] = {
    "ipc-message",
    "ipc-message-sync",
    "ipc-message-host",
    "LUMETH_BROWSER_REMOTE",
    "LUMETH_BROWSER_CONTEXT_RELEASE",
};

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
  // A refused synchronous message is answered when `reply` goes.
  if (std::ranges::find(kPageChannels, channel) != std::end(kPageChannels))
    EmitWithSender(channel, std::move(reply), arguments);
}

void WebContents::OnRendererMessageShared(const std::string& channel, const base::Value& value) {
  const v8::HandleScope handles(isolate());
  const auto block =
      halvek::SharedMemoryWrapper::CreateFrom(isolate(), vexbind::ConvertToV8(isolate(), value));
  Emit("ipc-message", std::vector{vexbind::ConvertToV8(isolate(), channel),
                                  vexbind::ConvertToV8(isolate(), block)});
}

void WebContents::OnBrowserReport(const std::string& channel, const base::ListValue& arguments) {
  Emit(channel, arguments);
}

// As the reports that come by OnBrowserReport: with the list of their arguments.
void WebContents::DidRunInsecureContent(const GURL& url) {
  Emit("did-run-insecure-content", base::ListValue{url.spec()});
}

void WebContents::DidBlockRunningInsecureContent(const GURL& url) {
  Emit("did-block-run-insecure-content", base::ListValue{url.spec()});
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
