/*
 * Routes each engine message to the session registered under its id, and counts how deeply
 * handling is nested. Tasks for when idle start from a fresh UI task; if that runs inside a
 * handler's nested loop, they wait in when_idle_ until the outermost Handle returns.
 */
#include "platform/content/qt/devtools/devtools_channel.h"

#include <QString>

#include "platform/base/logging.h"
#include "platform/base/process.h"
#include "platform/base/strings.h"
#include "platform/content/qt/devtools/devtools_session.h"
#include "platform/content/qt/devtools/devtools_socket.h"

namespace content {
namespace {

// The engine would let every held request go, past the application's hooks.
void StopForBrokenChannel() {
  LOG(ERROR) << "The connection to the browser engine was lost.";
  base::Exit(1);
}

// A page's strings need not be valid Unicode, but the parser's must. Puts U+FFFD for stray bytes
// and for escaped halves of surrogate pairs.
std::string ToValidUnicode(std::string_view text) {
  std::string json = QString::fromUtf8(text.data(), text.size()).toStdString();
  // Gives 0, which is no surrogate, when no escape starts here. Looking 6 further stays within the
  // text, since a surrogate takes four hex digits.
  const auto unit_at = [&](size_t at) {
    if (json.compare(at, 2, "\\u") != 0) return 0;
    return base::ParseInteger<int>(std::string_view(json).substr(at + 2, 4), 16).value_or(0);
  };
  for (size_t at = 0; (at = json.find('\\', at)) != std::string::npos; at += 2) {
    if (QChar::isHighSurrogate(unit_at(at)) && QChar::isLowSurrogate(unit_at(at + 6))) {
      at += 6;
    } else if (QChar::isSurrogate(unit_at(at))) {
      json.replace(at + 2, 4, "fffd");
    }
  }
  return json;
}

}  // namespace

DevToolsChannel::DevToolsChannel()
    : transport_(ConnectToDevToolsServer(), std::bind_front(&DevToolsChannel::Receive, this),
                 StopForBrokenChannel) {}

void DevToolsChannel::PostWhenIdle(base::Task task) {
  base::UiThread().PostTask(lifetime_.Guard([this, task = std::move(task)] {
    if (depth_ == 0) return task();
    when_idle_.push_back(task);
  }));
}

void DevToolsChannel::Receive(std::string_view text) {
  std::optional<base::Value> message = base::ParseJson(text);
  if (!message) message = base::ParseJson(ToValidUnicode(text));
  if (!message) return;

  // A message without a sessionId looks up the empty id, which is the browser's own session.
  const auto session = sessions_.find(base::Find<std::string>(*message, "sessionId").value_or(""));
  if (session == sessions_.end()) return;

  Handle([&] { session->second->Receive(*message); });
}

void DevToolsChannel::Handle(const std::function<void()>& handler) {
  ++depth_;
  handler();
  if (--depth_ > 0) return;
  // Posted again rather than run here, so that each task checks depth_ once more.
  for (base::Task& task : std::exchange(when_idle_, {})) PostWhenIdle(std::move(task));
}

}  // namespace content
