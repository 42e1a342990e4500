/*
 * Connects the script of a privileged page with the embedder's delegate. The document-start script
 * takes the binding off the global object, asks for the start script with an empty synchronous
 * message, evaluates the answer and keeps the resulting function as the receiver. Here, Receive
 * splits each payload into token and text, makes the delegate on the first empty message that can
 * be answered, and from then on hands messages to it. Answers to waiting scripts pass through a
 * PendingReply, while PostMessage and ExecuteScriptWithUserGesture evaluate code in the context
 * with the stored unique id.
 */
#include "platform/content/qt/engine_script_context.h"

#include "platform/content/content_renderer_client.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/engine_page.h"
#include "platform/content/qt/privileged_pages.h"
#include "platform/content/qt/privileged_url.h"

namespace content {
namespace {

ContentRendererClient* g_client = nullptr;

}  // namespace

void SetRendererClient(ContentRendererClient* client) { g_client = client; }

const std::string_view EngineScriptContext::kBindingName = "__halvekPost";

const std::string_view EngineScriptContext::kDocumentStartScript = R"js((() => {
  const privileged = origin === 'chrome-extension://halvek';
  // A blank frame hands its global object on to the first document that it loads.
  if (privileged && location.protocol !== 'chrome-extension:') return;

  const post = globalThis.__halvekPost;
  delete globalThis.__halvekPost;
  if (!privileged || !post) return;

  const Request = XMLHttpRequest;
  const send = (text) => post(':' + text);
  const sendSync = (text) => {
    const token = crypto.randomUUID();
    post(token + ':' + text);
    const request = new Request();
    request.open('GET', 'halvek-reply://host/' + token, false);
    request.send();
    return request.responseText;
  };
  const value = (0, eval)(sendSync(''))({ send, sendSync });
  Object.defineProperty(globalThis, '__halvekReceive', { value });
})())js";

// Answers once, and at the latest when it goes.
class EngineScriptContext::PendingReply {
 public:
  PendingReply(SyncReplies& replies, std::string_view token) : replies_(&replies), token_(token) {}
  ~PendingReply() { Send({}); }

  // Clearing the pointer first makes a second call, the destructor's included, find null and do
  // nothing. Only the call that answers returns true.
  bool Send(std::string_view text) {
    SyncReplies* const replies = std::exchange(replies_, nullptr);
    if (replies) replies->Answer(token_, text);
    return replies;
  }

 private:
  SyncReplies* replies_;
  const std::string token_;
};

EngineScriptContext::EngineScriptContext(EnginePage& page, std::string unique_id,
                                         std::string frame_id)
    : page_(page), unique_id_(std::move(unique_id)), frame_id_(std::move(frame_id)) {}

EngineScriptContext::~EngineScriptContext() {
  // The renderer may have other pages to serve.
  if (const auto pending = pending_reply_.lock()) pending->Send({});
}

void EngineScriptContext::Receive(std::string_view payload) {
  // Only the first colon divides, so the text may hold more. ":hi" has no token and needs no
  // answer; "T:hi" makes the script wait under token T.
  const size_t colon = payload.find(':');
  if (colon == payload.npos) return;
  const std::string_view text = payload.substr(colon + 1);
  Delegate::Reply reply = colon > 0 ? MakeReply(payload.substr(0, colon)) : nullptr;

  if (delegate_) return delegate_->OnMessage(text, std::move(reply));
  // Until there is a delegate, only an empty text with a token counts. Returning here destroys
  // `reply`, whose PendingReply then answers a waiting script with an empty text.
  if (!text.empty() || !reply || !g_client) return;
  delegate_ = g_client->DidCreateScriptContext(*this);
  reply(delegate_->GetStartScript());
}

ScriptContext::Delegate::Reply EngineScriptContext::MakeReply(std::string_view token) {
  // A page that asks again has stopped waiting.
  if (const auto earlier = pending_reply_.lock()) earlier->Send({});
  const auto pending =
      std::make_shared<PendingReply>(Engine::Get().feature<PrivilegedPages>().replies(), token);
  // The context holds the reply weakly and the closure below owns it, so dropping the last copy of
  // the closure unanswered still releases the waiting script.
  pending_reply_ = pending;
  return [pending, page = page_.GetWeakPtr()](std::string text) {
    return !page.expired() && !page.lock()->IsBeingDestroyed() && pending->Send(text);
  };
}

WebContents& EngineScriptContext::GetWebContents() const { return page_; }

GURL EngineScriptContext::GetOrigin() const { return GURL(kPrivilegedOrigin); }

void EngineScriptContext::PostMessage(std::string_view text) {
  // ToJson turns the text into a quoted literal, so it arrives as one string argument and is not
  // run as code.
  page_.session().Send("Runtime.evaluate",
                       {{"expression", "__halvekReceive(" + base::ToJson(text) + ")"},
                        {"uniqueContextId", unique_id_},
                        {"returnByValue", true}});
}

void EngineScriptContext::ExecuteScriptWithUserGesture(std::string_view code) {
  // The engine keeps the script's value until its group is released.
  const base::Value group = {{"objectGroup", "halvek"}};
  base::Value command = {
      {"expression", code}, {"uniqueContextId", unique_id_}, {"userGesture", true}};
  command.update(group);
  page_.session().Send("Runtime.evaluate", std::move(command));
  // This goes out without waiting for the evaluation's reply, and must stay behind it to find the
  // value in the group.
  page_.session().Send("Runtime.releaseObjectGroup", group);
}

}  // namespace content
