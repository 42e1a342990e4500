#include "platform/content/qt/page/page_dialogs.h"

#include "platform/content/qt/engine.h"
#include "platform/content/qt/page/dialog_controllers.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/javascript_dialog_host.h"
#include "platform/content/qt/privileged/privileged_pages.h"

namespace content {
namespace {

using QtWebEngineCore::FilePickerController;
using QtWebEngineCore::JavaScriptDialogController;

void RunJavaScriptDialog(EnginePage& page, QSharedPointer<JavaScriptDialogController> dialog) {
  if (Engine::Get().feature<PrivilegedPages>().replies().TakeDialog(dialog)) return;
  auto* const host = page.GetUserData<JavaScriptDialogHost>();
  host ? host->Open(dialog) : dialog->reject();
}

void RunFileChooser(EnginePage& page, QSharedPointer<FilePickerController> picker) {
  FileChooserParams params{.mode = picker->mode(),
                           .default_file_name = picker->defaultFileName().toStdString()};
  for (const QString& type : picker->acceptedMimeTypes()) {
    params.accept_types.push_back(type.toStdString());
  }

  const auto answer = [picker](const std::vector<std::filesystem::path>& paths) {
    QStringList files;
    for (const std::filesystem::path& path : paths) files << QString::fromStdString(path);
    files.isEmpty() ? picker->rejected() : picker->accepted(files);
  };
  page.TellDelegate([params, answer](auto& delegate) { delegate.RunFileChooser(params, answer); });
}

}  // namespace

PageDialogs::PageDialogs() {
  TakeOverControllers(RunJavaScriptDialog);
  TakeOverControllers(RunFileChooser);
}

void PageDialogs::PageCreated(EnginePage& page) {
  page.SetUserData(std::make_unique<JavaScriptDialogHost>(page));
}

}  // namespace content
