/*
 * Numbers and sends commands, matches replies to callbacks by id, and hands events to listeners.
 * While there is no id, commands gather in unsent_; Open registers the session with the channel
 * and writes them in order. Close and the destructor unregister it and fail the callbacks still
 * waiting.
 */
#include "platform/content/qt/devtools/devtools_session.h"

#include "platform/base/task_runner.h"
#include "platform/content/qt/devtools/devtools_channel.h"

namespace content {
namespace {

constexpr int kServerError = -32000;

// Posting keeps a callback from running inside Send. The task owns the callback and never touches
// the session, so the destructor can use it too. The reason is kept as a bare pointer and must
// outlive the task, as a string literal does.
void Fail(DevToolsSession::ReplyCallback done, const char* reason) {
  if (!done) return;
  base::UiThread().PostTask([done = std::move(done), reason] {
    done({.error = {{"code", kServerError}, {"message", reason}}});
  });
}

}  // namespace

DevToolsSession::DevToolsSession(DevToolsChannel& channel) : channel_(channel) {}

DevToolsSession::~DevToolsSession() {
  if (id_) channel_.sessions_.erase(*id_);
  for (auto& [command_id, done] : awaited_) Fail(std::move(done), "Target closed");
}

void DevToolsSession::Open(std::string id) {
  if (id_) channel_.sessions_.erase(*id_);
  id_ = std::move(id);
  channel_.sessions_[*id_] = this;
  for (base::Value& command : std::exchange(unsent_, {})) Write(std::move(command));
}

void DevToolsSession::Close() {
  if (id_) channel_.sessions_.erase(*std::exchange(id_, std::nullopt));
  for (auto& [command_id, done] : std::exchange(awaited_, {}))
    Fail(std::move(done), "Target closed");
}

void DevToolsSession::Send(std::string_view method, base::Value params, ReplyCallback done) {
  // Ids start at 1 and go on counting across Close and Open, so a late answer is not taken for a
  // newer command's.
  base::Value command = {{"id", ++last_command_id_}, {"method", method}};
  if (!params.empty()) command["params"] = std::move(params);
  if (done) awaited_[last_command_id_] = std::move(done);

  if (id_) {
    Write(std::move(command));
  } else {
    unsent_.push_back(std::move(command));
  }
}

void DevToolsSession::Write(base::Value command) {
  if (!id_->empty()) command["sessionId"] = *id_;
  const std::string text = base::ToJson(command);
  if (text.size() <= DevToolsTransport::kMaxMessageSize) return channel_.transport_.Send(text);
  // A command that is not sent gets no answer, so its callback is taken out and failed here.
  if (auto awaited = awaited_.extract(command["id"].get<int>()))
    Fail(std::move(awaited.mapped()), "Message is too large");
}

DevToolsSession::Subscription DevToolsSession::On(std::string event, Listener listener) {
  return Subscribe(std::move(event),
                   [listener = std::move(listener)](auto&, auto& params) { listener(params); });
}

DevToolsSession::Subscription DevToolsSession::OnAny(EventListener listener) {
  return Subscribe({}, std::move(listener));
}

DevToolsSession::Subscription DevToolsSession::Subscribe(std::string event,
                                                         EventListener listener) {
  // The subscription is not the listener's only owner, so that a listener can end it.
  auto subscription = std::make_shared<char>();
  auto& entries = listeners_[std::move(event)];
  // Ended subscriptions are cleared only when the same event gains a listener; until then Receive
  // skips them.
  std::erase_if(entries, [](const Entry& entry) { return entry.subscription.expired(); });
  entries.push_back({subscription, std::make_shared<EventListener>(std::move(listener))});
  return subscription;
}

// Whatever is called from here may destroy the session.
void DevToolsSession::Receive(base::Value& message) {
  if (const std::optional<int> id = base::Find<int>(message, "id")) {
    // The callback leaves the map before it is called, so it runs once and outlives a session that
    // it destroys. An unknown id is ignored.
    if (const auto awaited = awaited_.extract(*id))
      awaited.mapped()({std::move(message["result"]), std::move(message["error"])});
    return;
  }

  const std::string event = base::Find<std::string>(message, "method").value_or("");
  // The loop runs over a copy, so listeners may subscribe or destroy the session meanwhile. Those
  // of the named event come before those of every event, and the expiry check skips one that an
  // earlier listener ended.
  std::vector<Entry> entries;
  for (const std::string_view name : {std::string_view(event), std::string_view()}) {
    if (const auto found = listeners_.find(name); found != listeners_.end())
      entries.insert(entries.end(), found->second.begin(), found->second.end());
  }
  for (const Entry& entry : entries) {
    if (!entry.subscription.expired()) (*entry.listener)(event, base::At(message, "params"));
  }
}

}  // namespace content
