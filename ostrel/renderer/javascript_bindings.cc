#include "ostrel/renderer/javascript_bindings.h"

namespace ostrel {
namespace {

// lumeth/browser/remote.js listens to both.
constexpr char kRemoteChannel[] = "LUMETH_BROWSER_REMOTE";
constexpr char kContextReleaseChannel[] = "LUMETH_BROWSER_CONTEXT_RELEASE";

}  // namespace

JavascriptBindings::JavascriptBindings(const RendererContext& context)
    : context_id_(context.id()),
      may_use_remote_(context.IsAvailable("remote", "getCurrentWindow")),
      script_context_(context.script_context()),
      channel_(PageChannel::From(script_context_.GetWebContents())) {
  channel_.AddContext(script_context_);
}

JavascriptBindings::~JavascriptBindings() {
  channel_.RemoveContext(script_context_);
  // The freers in the page go with it, and never report.
  if (has_used_remote_) SendOnChannel(kContextReleaseChannel, {context_id_}, nullptr);
}

void JavascriptBindings::Send(const HostMessage& message, PageChannel::Reply reply) {
  if (const auto* const plain = std::get_if<OstrelViewHostMsg_Message>(&message)) {
    SendOnChannel(plain->channel, plain->arguments, nullptr);
  } else if (const auto* const sync = std::get_if<OstrelViewHostMsg_Message_Sync>(&message)) {
    SendOnChannel(sync->channel, sync->arguments, std::move(reply));
  } else if (const auto* const shared = std::get_if<OstrelViewHostMsg_Message_Shared>(&message)) {
    if (channel_.host()) channel_.host()->OnRendererMessageShared(shared->channel, shared->value);
  }
}

void JavascriptBindings::SendOnChannel(const std::string& channel, const base::ListValue& arguments,
                                       PageChannel::Reply reply) {
  if (channel == kRemoteChannel) {
    if (!may_use_remote_) return;
    has_used_remote_ = true;
  }
  if (channel_.host()) channel_.host()->OnRendererMessage(channel, arguments, std::move(reply));
}

}  // namespace ostrel
