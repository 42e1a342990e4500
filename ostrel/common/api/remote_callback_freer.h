#pragma once

#include "platform/content/web_contents_observer.h"
#include "vexbind/script_owned.h"

namespace ostrel {

// Tells a page that the stand-in for one of its callbacks was collected. Its counterpart for remote
// objects watches the page's heap, and is in lumeth/renderer/natives.js.
class RemoteCallbackFreer : public vexbind::ScriptOwned, public content::WebContentsObserver {
 public:
  static void BindTo(v8::Isolate* isolate, v8::Local<v8::Object> target, int object_id,
                     content::WebContents& page);

 private:
  RemoteCallbackFreer(int object_id, content::WebContents& page)
      : WebContentsObserver(&page), object_id_(object_id) {}

  // vexbind::ScriptOwned:
  void WillDelete() override;

  // content::WebContentsObserver:
  void RenderProcessGone() override { Observe(nullptr); }

  const int object_id_;
};

}  // namespace ostrel
