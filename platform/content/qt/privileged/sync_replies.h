#pragma once

#include <QDeadlineTimer>
#include <QPointer>
#include <QSharedPointer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <map>
#include <string>
#include <variant>

#include "platform/content/qt/page/dialog_controllers.h"

namespace content {

// Lets a page wait for the browser while the browser waits for nothing. The page asks its question
// by other means, along with a random token, then blocks in `prompt(kPromptPrefix + TOKEN)`, which
// the engine holds open without a loop of its own. Where the engine refuses dialogs, as while a
// page unloads, the page blocks in a synchronous request for "halvek-reply://host/TOKEN" instead.
// The wait or the answer may come first.
class SyncReplies : public QWebEngineUrlSchemeHandler {
 public:
  using Dialog = QtWebEngineCore::JavaScriptDialogController;

  static constexpr char kScheme[] = "halvek-reply";
  // As the document start script in engine_script_context.cc writes it.
  static constexpr std::string_view kPromptPrefix = "halvek-reply:";

  // Call before the engine starts.
  static void RegisterScheme();

  void Answer(const std::string& token, std::string_view text);

  // Whether `dialog` is a privileged page's wait for an answer, which then answers it.
  bool TakeDialog(const QSharedPointer<Dialog>& dialog);

 private:
  struct EarlyAnswer {
    QByteArray text;
    QDeadlineTimer expiry;
  };

  using Waiting = std::variant<QPointer<QWebEngineUrlRequestJob>, QWeakPointer<Dialog>>;

  void requestStarted(QWebEngineUrlRequestJob* job) override;

  std::map<std::string, Waiting> waiting_;
  std::map<std::string, EarlyAnswer> early_answers_;
};

}  // namespace content
