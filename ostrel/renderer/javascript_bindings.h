#pragma once

#include "ostrel/common/api/page_channel.h"
#include "ostrel/renderer/renderer_context.h"

namespace ostrel {

// The handler "ostrel": it puts one script context on its page's channel, in both directions.
class JavascriptBindings {
 public:
  explicit JavascriptBindings(const RendererContext& context);
  ~JavascriptBindings();

  // A page that waits for a message which nobody receives is answered with an empty text.
  void Send(const HostMessage& message, PageChannel::Reply reply);

 private:
  void SendOnChannel(const std::string& channel, const base::ListValue& arguments,
                     PageChannel::Reply reply);

  const int context_id_;
  const bool may_use_remote_;
  bool has_used_remote_ = false;
  content::ScriptContext& script_context_;
  PageChannel& channel_;
};

}  // namespace ostrel
