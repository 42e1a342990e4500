/*
 * Brings together a page's wait and the browser's answer by their token, whichever comes first. A
 * wait, be it a request job or a prompt dialog, looks in early_answers_ and otherwise parks itself
 * in waiting_, while Answer() looks in waiting_ and otherwise leaves the text in early_answers_. A
 * match is extracted from its map, so that an answer is handed out once.
 */
#include "platform/content/qt/privileged/sync_replies.h"

#include <QBuffer>
#include <QWebEngineUrlScheme>

#include "platform/content/qt/privileged/privileged_url.h"

namespace content {
namespace {

// A page that is unloading may not block, and never collects its answer.
constexpr std::chrono::minutes kEarlyAnswerLifetime{1};

void Reply(const QPointer<QWebEngineUrlRequestJob>& job, const QByteArray& text) {
  if (!job) return;
  // The job is the buffer's parent, so the body lives for as long as the job may read from it.
  auto* body = new QBuffer(job);
  body->setData(text);
  job->reply("text/plain;charset=utf-8", body);
}

void Reply(const QWeakPointer<SyncReplies::Dialog>& weak_dialog, const QByteArray& text) {
  if (const QSharedPointer<SyncReplies::Dialog> dialog = weak_dialog.toStrongRef()) {
    dialog->textProvided(QString::fromUtf8(text));
    dialog->accept();
  }
}

}  // namespace

void SyncReplies::RegisterScheme() {
  QWebEngineUrlScheme scheme(kScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                  QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
  QWebEngineUrlScheme::registerScheme(scheme);
}

void SyncReplies::Answer(const std::string& token, std::string_view text) {
  const QByteArray bytes(text.data(), text.size());
  if (const auto waiting = waiting_.extract(token)) {
    return std::visit([&](const auto& waiter) { Reply(waiter, bytes); }, waiting.mapped());
  }
  // Expired answers are swept out when another one is stored, which spares a timer.
  std::erase_if(early_answers_, [](const auto& entry) { return entry.second.expiry.hasExpired(); });
  early_answers_[token] = {bytes, QDeadlineTimer(kEarlyAnswerLifetime)};
}

void SyncReplies::requestStarted(QWebEngineUrlRequestJob* job) {
  // Comes before the lookup, so that a refused request does not use up the answer.
  if (!IsPrivilegedAlias(job->initiator().toEncoded().data()))
    return job->fail(QWebEngineUrlRequestJob::RequestDenied);

  const std::string token = job->requestUrl().fileName().toStdString();
  if (const auto early = early_answers_.extract(token)) return Reply(job, early.mapped().text);
  waiting_[token] = QPointer(job);
  connect(job, &QObject::destroyed, this, [this, token] {
    const auto found = waiting_.find(token);
    // The same token may by now wait for a dialog, which is index 1 and has to stay.
    if (found != waiting_.end() && found->second.index() == 0) waiting_.erase(found);
  });
}

// A dialog that goes unanswered stays until its token is answered, which happens at the latest when
// the page's context ends.
bool SyncReplies::TakeDialog(const QSharedPointer<Dialog>& dialog) {
  const std::string message = dialog->message().toStdString();
  if (dialog->type() != Dialog::kPrompt || !message.starts_with(kPromptPrefix) ||
      !IsPrivilegedAlias(dialog->securityOrigin().toEncoded().data()))
    return false;
  // "halvek-reply:abc" gives the token "abc".
  const std::string token = message.substr(kPromptPrefix.size());
  if (const auto early = early_answers_.extract(token)) {
    Reply(dialog.toWeakRef(), early.mapped().text);
  } else {
    waiting_[token] = dialog.toWeakRef();
  }
  return true;
}

}  // namespace content
