/*
 * Ties a callback's id to a script object and, when that object goes, sends the id to the page.
 */
#include "ostrel/common/api/remote_callback_freer.h"

#include "ostrel/common/api/page_channel.h"

namespace ostrel {

void RemoteCallbackFreer::BindTo(v8::Isolate* isolate, v8::Local<v8::Object> target, int object_id,
                                 content::WebContents& page) {
  (new RemoteCallbackFreer(object_id, page))->SetOwner(isolate, target);
}

void RemoteCallbackFreer::WillDelete() {
  // RenderProcessGone ends the observation, so nothing is sent after that.
  if (!web_contents()) return;
  PageChannel::From(*web_contents())
      .Send(OstrelViewMsg_Message{false, "LUMETH_RENDERER_RELEASE_CALLBACK", {object_id_}});
}

}  // namespace ostrel
