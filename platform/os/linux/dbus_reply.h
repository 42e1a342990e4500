#pragma once

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QTimer>
#include <functional>

namespace os {

// Runs `done` with the reply, or the error, on this thread once it comes; always later.
inline void OnReply(const QDBusPendingCall& call, std::function<void(const QDBusMessage&)> done) {
  // Qt's watcher never signals a call that failed at once, as every call does without a bus.
  if (call.isFinished()) {
    QTimer::singleShot(0, [call, done = std::move(done)] { done(call.reply()); });
    return;
  }
  auto* const watcher = new QDBusPendingCallWatcher(call);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, done = std::move(done)] {
    watcher->deleteLater();
    done(watcher->reply());
  });
}

}  // namespace os
