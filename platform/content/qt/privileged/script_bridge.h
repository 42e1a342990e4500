#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/values.h"
#include "platform/content/qt/privileged/engine_script_context.h"
#include "platform/content/qt/privileged/main_frame_channel.h"
#include "platform/content/web_contents_observer.h"

namespace content {

class EnginePage;

// Keeps the script contexts of one page, and carries their messages to them.
//
// A page pays for none of this until it is about to show a privileged document. From then on each
// of its documents starts with a few lines that take the protocol's binding off the global object,
// and only a privileged one keeps it. Whoever else got hold of it would still not be heard: the
// engine names the context of every call.
class ScriptBridge : public WebContentsObserver {
 public:
  static constexpr std::string_view kUserDataKey = "ScriptBridge";

  // Only the embedder can lead a page to its first privileged document, and calls this before.
  static void PrepareForLoad(EnginePage& page, const GURL& url);

  explicit ScriptBridge(EnginePage& page);

 private:
  void Install();
  void ContextCreated(const base::Value& event);
  void ContextDestroyed(const base::Value& event);
  void FrameDetached(const base::Value& event);
  bool ShowsPrivilegedDocument(const EngineScriptContext& context) const;
  void BindingCalled(const base::Value& call);
  void ChannelMessageArrived(base::Value envelope, int64_t process_id);
  void Release(int id);
  void ReleaseContexts();

  // WebContentsObserver:
  void RenderProcessGone() override { ReleaseContexts(); }
  void WebContentsDestroyed() override { ReleaseContexts(); }

  EnginePage& page_;
  MainFrameChannel channel_;
  bool is_installed_ = false;
  // By the protocol's id. Shared, so that a context outlasts a message that ends it.
  std::map<int, std::shared_ptr<EngineScriptContext>> contexts_;
  std::vector<std::shared_ptr<void>> subscriptions_;
  base::Lifetime lifetime_;
};

}  // namespace content
