#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/lifetime.h"
#include "platform/content/script_context.h"

namespace content {

class EnginePage;
class MainFrameChannel;

// Both ends of one context's bridge. Messages travel in envelopes: {key, token, message}.
//
// The page makes up a random key and claims it through a binding of the protocol, where the engine
// names the caller's context. The answer is the embedder's start script. From then on the context
// is known by its key on the MainFrameChannel, which all privileged frames of a page share.
//
// With a token the page then waits in SyncReplies, so a synchronous message keeps its place among
// the others.
class EngineScriptContext final : public ScriptContext {
 public:
  static const std::string_view kBindingName;
  static const std::string_view kDocumentStartScript;

  EngineScriptContext(EnginePage& page, MainFrameChannel& channel, std::string unique_id,
                      std::string frame_id);
  ~EngineScriptContext();

  const std::string& frame_id() const { return frame_id_; }
  const std::string& key() const { return key_; }

  void Start(const base::Value& envelope);
  void Receive(base::Value envelope, int64_t process_id);

  // ScriptContext:
  WebContents& GetWebContents() const override;
  GURL GetOrigin() const override;
  void PostMessage(const base::Value& message) override;
  void ExecuteScriptWithUserGesture(std::string_view code) override;

 private:
  class PendingReply;

  Delegate::Reply MakeReply(const base::Value& envelope);

  EnginePage& page_;
  MainFrameChannel& channel_;
  const std::string unique_id_;
  const std::string frame_id_;
  std::string key_;
  std::optional<int64_t> process_id_;  // Known once the channel has brought the key.
  std::vector<base::Value> awaiting_channel_;
  std::weak_ptr<PendingReply> pending_reply_;
  std::unique_ptr<Delegate> delegate_;
  base::Lifetime lifetime_;
};

}  // namespace content
