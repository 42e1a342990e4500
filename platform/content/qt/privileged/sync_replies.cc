#include "platform/content/qt/privileged/sync_replies.h"

#include <QBuffer>
#include <QWebEngineUrlScheme>

#include "platform/content/qt/privileged/privileged_url.h"

namespace content {
namespace {

// A page that is unloading may not block, and never collects its answer.
constexpr std::chrono::minutes kEarlyAnswerLifetime{1};

void Reply(QWebEngineUrlRequestJob& job, const QByteArray& text) {
  auto* body = new QBuffer(&job);
  body->setData(text);
  job.reply("text/plain;charset=utf-8", body);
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
    if (waiting.mapped()) Reply(*waiting.mapped(), bytes);
    return;
  }
  std::erase_if(early_answers_, [](const auto& entry) { return entry.second.expiry.hasExpired(); });
  early_answers_[token] = {bytes, QDeadlineTimer(kEarlyAnswerLifetime)};
}

void SyncReplies::requestStarted(QWebEngineUrlRequestJob* job) {
  if (!IsPrivilegedAlias(job->initiator().toEncoded().data()))
    return job->fail(QWebEngineUrlRequestJob::RequestDenied);

  const std::string token = job->requestUrl().fileName().toStdString();
  if (const auto early = early_answers_.extract(token)) return Reply(*job, early.mapped().text);
  waiting_[token] = job;
  connect(job, &QObject::destroyed, this, [this, token] { waiting_.erase(token); });
}

}  // namespace content
