#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QUrl>

#include "platform/content/file_chooser.h"

// Qt exports these two classes, which its Qt Quick view answers dialogs through, but installs no
// header for them. Only the members that we call are declared.
namespace QtWebEngineCore {

class JavaScriptDialogController : public QObject {
 public:
  enum Type : int { kAlert, kConfirm, kPrompt, kBeforeUnload };

  Type type() const;
  QString message() const;
  QString defaultPrompt() const;
  QUrl securityOrigin() const;

  void textProvided(const QString& text);
  void accept();
  void reject();
};

class FilePickerController : public QObject {
 public:
  content::FileChooserParams::Mode mode() const;
  QString defaultFileName() const;
  QStringList acceptedMimeTypes() const;

  void accepted(const QStringList& files);
  void rejected();
};

}  // namespace QtWebEngineCore

namespace content {

class EnginePage;

template <typename Controller>
using ControllerHandler = void (*)(EnginePage& page, QSharedPointer<Controller> controller);

// QWebEnginePage wants the answer to a dialog before its hook returns, which would hold up the
// UI thread. From this call on, `handler` gets the controller instead and answers when it likes.
void TakeOverControllers(ControllerHandler<QtWebEngineCore::JavaScriptDialogController> handler);
void TakeOverControllers(ControllerHandler<QtWebEngineCore::FilePickerController> handler);

}  // namespace content
