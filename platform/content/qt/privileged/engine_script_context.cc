/*
 * Links the script of a privileged frame with the embedder's delegate. The injected script sends
 * its key through a binding, and Start creates the delegate and answers with its start script.
 * Later envelopes go to Receive, the first of which fixes the process at the other end, so Start
 * must have succeeded before a second one arrives. PostMessage sends the other way and queues
 * until that process is known. An envelope with a token has a page waiting, and PendingReply sees
 * that it is answered once.
 */
#include "platform/content/qt/privileged/engine_script_context.h"

#include "platform/content/browser_context.h"
#include "platform/content/content_renderer_client.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/privileged/main_frame_channel.h"
#include "platform/content/qt/privileged/privileged_pages.h"
#include "platform/content/qt/privileged/privileged_url.h"
#include "platform/net/url_request_context.h"

namespace content {
namespace {

// Not owned here, so it has to stay alive for as long as contexts may start.
ContentRendererClient* g_client = nullptr;

}  // namespace

void SetRendererClient(ContentRendererClient* client) { g_client = client; }

const std::string_view EngineScriptContext::kBindingName = "__halvekPost";

// The binding is deleted from the global object and lives on only in this closure. The first
// sendSync goes through it and fetches the start script; after that, transmit is replaced and
// messages travel as events on the top frame's performance object. The main frame waits for
// "halvek-open" before its empty first message, while a child frame sends it at once. One event
// object is reused for speed, so a send from within another send needs a new one. Where prompt
// answers null, a synchronous request fetches the reply.
const std::string_view EngineScriptContext::kDocumentStartScript = R"js((() => {
  const privileged = origin === 'chrome-extension://halvek';
  // A blank frame hands its global object on to the first document that it loads, and only a
  // privileged document of its own may take the binding from there: neither the blank one, nor
  // one from srcdoc or a blob.
  if (privileged && location.protocol !== 'chrome-extension:') {
    const post = globalThis.__halvekPost;
    if (typeof post !== 'function') return;
    delete globalThis.__halvekPost;
    const get = () => (location.protocol === 'chrome-extension:' ? post : undefined);
    return void Object.defineProperty(globalThis, '__halvekPost', { get, configurable: true });
  }

  const post = globalThis.__halvekPost;
  delete globalThis.__halvekPost;
  if (!privileged || !post) return;

  // Pages may replace these.
  const { CustomEvent, JSON: { parse, stringify }, XMLHttpRequest, prompt } = globalThis;
  const channel = top.performance;

  const key = crypto.randomUUID();
  let transmit = post;
  const send = (message, token) => void transmit(stringify({ key, token, message }));
  const sendSync = (message) => {
    const token = crypto.randomUUID();
    send(message, token);
    const answer = prompt('halvek-reply:' + token);
    if (answer !== null) return answer;
    const request = new XMLHttpRequest();
    request.open('GET', 'halvek-reply://host/' + token, false);
    request.send();
    return request.responseText;
  };

  const deliver = (0, eval)(sendSync())({ send, sendSync });
  // Every privileged frame of the page hears every message, and takes only those with its key.
  const receive = ({ detail }) => {
    if (!detail.includes(key)) return;
    const envelope = parse(detail);
    if (envelope.key === key) deliver(envelope.message);
  };
  Object.defineProperty(globalThis, '__halvekBridged', { value: true });

  const sending = new CustomEvent('halvek-send');
  let isSending = false;
  transmit = (detail) => {
    if (isSending) return channel.dispatchEvent(new CustomEvent('halvek-send', { detail }));
    isSending = true;
    try {
      sending.initCustomEvent('halvek-send', false, false, detail);
      channel.dispatchEvent(sending);
    } finally {
      isSending = false;
    }
  };
  channel.addEventListener('halvek-receive', receive);
  if (top === globalThis) return channel.addEventListener('halvek-open', () => send());
  addEventListener('pagehide', () => channel.removeEventListener('halvek-receive', receive));
  send();
})())js";

// Answers once, and at the latest when it goes.
class EngineScriptContext::PendingReply {
 public:
  PendingReply(SyncReplies& replies, std::string_view token) : replies_(&replies), token_(token) {}
  // Covers a delegate that drops its reply function unused: the waiting page then gets empty text.
  ~PendingReply() { Send({}); }

  // The pointer is cleared before the answer goes out, so only the first call answers and returns
  // true.
  bool Send(std::string_view text) {
    SyncReplies* const replies = std::exchange(replies_, nullptr);
    if (replies) replies->Answer(token_, text);
    return replies;
  }

 private:
  SyncReplies* replies_;
  const std::string token_;
};

EngineScriptContext::EngineScriptContext(EnginePage& page, MainFrameChannel& channel,
                                         std::string unique_id, std::string frame_id)
    : page_(page),
      channel_(channel),
      unique_id_(std::move(unique_id)),
      frame_id_(std::move(frame_id)) {}

// The delegate's reply function may be kept elsewhere and outlive this context, so the waiting
// page is answered here and not left until that function goes.
EngineScriptContext::~EngineScriptContext() {
  // The renderer may have other pages to serve.
  if (const auto pending = pending_reply_.lock()) pending->Send({});
}

void EngineScriptContext::Start(const base::Value& envelope) {
  const Delegate::Reply reply = MakeReply(envelope);
  // Ends a second start, an envelope without a token, or a start with no client set. A reply
  // already made answers with empty text as it goes out of scope.
  if (delegate_ || !reply || !g_client) return;
  // Set before the client is called, so key() is already valid when it is handed this context.
  key_ = TextAt(envelope, "key");
  delegate_ = g_client->DidCreateScriptContext(*this);
  reply(delegate_->GetStartScript());
}

// The first envelope is empty, and says that the page listens. Any later one from another process
// cannot be the context's, whatever key it has.
void EngineScriptContext::Receive(base::Value envelope, int64_t process_id) {
  if (process_id_) {
    if (process_id != *process_id_) return;
    // Only the message is moved from, so MakeReply can still read the token of the same envelope.
    return delegate_->OnMessage(std::move(envelope["message"]), MakeReply(envelope));
  }
  // Has to be set before the queue is emptied, or PostMessage would put each message straight back
  // into it.
  process_id_ = process_id;
  for (const base::Value& message : std::exchange(awaiting_channel_, {})) PostMessage(message);
}

// Returns null for a message that nobody waits on. Otherwise the returned function owns the
// pending reply and the context keeps only a weak pointer, so losing the last copy of the function
// is what triggers the empty answer.
ScriptContext::Delegate::Reply EngineScriptContext::MakeReply(const base::Value& envelope) {
  const std::string token = TextAt(envelope, "token");
  if (token.empty()) return nullptr;
  // A page that asks again has stopped waiting.
  if (const auto earlier = pending_reply_.lock()) earlier->Send({});
  const auto pending =
      std::make_shared<PendingReply>(Engine::Get().feature<PrivilegedPages>().replies(), token);
  pending_reply_ = pending;
  // The result tells the delegate whether its text was the answer. It is false once the page is
  // going, or when an earlier call or a newer question has already settled this one.
  return [pending, page = page_.GetWeakPtr()](std::string text) {
    return !page.expired() && !page.lock()->IsBeingDestroyed() && pending->Send(text);
  };
}

WebContents& EngineScriptContext::GetWebContents() const { return page_; }

GURL EngineScriptContext::GetOrigin() const { return GURL(kPrivilegedOrigin); }

// The envelope and the process are fixed at the time of the call, not when the message leaves. If
// the main frame has changed process by then, the channel drops it.
void EngineScriptContext::PostMessage(const base::Value& message) {
  if (!process_id_) return awaiting_channel_.push_back(message);
  // Just after a change of the session's schemes the page is cut off from the network until the
  // engine has reconnected it, and a message may well ask it to fetch something. The channel is
  // quicker than the engine, so messages wait for the change, in their order.
  page_.GetBrowserContext().GetRequestContext().WhenChangesTaken(
      lifetime_.Guard([this, envelope = MainFrameChannel::MakeEnvelope(key_, message),
                       process_id = *process_id_] { channel_.Send(envelope, process_id); }));
}

void EngineScriptContext::ExecuteScriptWithUserGesture(std::string_view code) {
  // The engine keeps the script's value until its group is released.
  const base::Value group = {{"objectGroup", "halvek"}};
  // The unique id names this very context, whereas plain context ids can recur in another process
  // after a navigation.
  base::Value command = {
      {"expression", code}, {"uniqueContextId", unique_id_}, {"userGesture", true}};
  command.update(group);
  page_.session().Send("Runtime.evaluate", std::move(command));
  // Follows on the same session without waiting for a reply, so the value is let go right after
  // the script has run.
  page_.session().Send("Runtime.releaseObjectGroup", group);
}

}  // namespace content
