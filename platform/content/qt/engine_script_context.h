#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/content/script_context.h"

namespace content {

class EnginePage;

// Both ends of one context's bridge. The page calls a binding with "TOKEN:TEXT". With a token it
// then waits in SyncReplies, so a synchronous message keeps its place among the others. Its first
// message, which has no text, asks for the embedder's start script.
class EngineScriptContext final : public ScriptContext {
 public:
  static const std::string_view kBindingName;
  static const std::string_view kDocumentStartScript;

  EngineScriptContext(EnginePage& page, std::string unique_id, std::string frame_id);
  ~EngineScriptContext();

  const std::string& frame_id() const { return frame_id_; }

  void Receive(std::string_view payload);

  // ScriptContext:
  WebContents& GetWebContents() const override;
  GURL GetOrigin() const override;
  void PostMessage(std::string_view text) override;
  void ExecuteScriptWithUserGesture(std::string_view code) override;

 private:
  class PendingReply;

  Delegate::Reply MakeReply(std::string_view token);

  EnginePage& page_;
  const std::string unique_id_;
  const std::string frame_id_;
  std::weak_ptr<PendingReply> pending_reply_;
  std::unique_ptr<Delegate> delegate_;
};

}  // namespace content
