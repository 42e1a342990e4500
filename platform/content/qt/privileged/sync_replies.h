#pragma once

#include <QDeadlineTimer>
#include <QPointer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <map>
#include <string>

namespace content {

// Lets a page wait for the browser while the browser waits for nothing. The page asks its question
// by other means, along with a random token, then blocks in a synchronous request for
// "halvek-reply://host/TOKEN". The request or the answer may come first.
class SyncReplies : public QWebEngineUrlSchemeHandler {
 public:
  static constexpr char kScheme[] = "halvek-reply";

  // Call before the engine starts.
  static void RegisterScheme();

  void Answer(const std::string& token, std::string_view text);

 private:
  struct EarlyAnswer {
    QByteArray text;
    QDeadlineTimer expiry;
  };

  void requestStarted(QWebEngineUrlRequestJob* job) override;

  std::map<std::string, QPointer<QWebEngineUrlRequestJob>> waiting_;
  std::map<std::string, EarlyAnswer> early_answers_;
};

}  // namespace content
