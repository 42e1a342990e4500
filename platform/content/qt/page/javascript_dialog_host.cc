#include "platform/content/qt/page/javascript_dialog_host.h"

#include "platform/content/navigation_controller.h"
#include "platform/content/navigation_handle.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/page/engine_page.h"

namespace content {

JavaScriptDialogHost::JavaScriptDialogHost(EnginePage& page)
    : WebContentsObserver(&page), page_(page) {
  page.target().On("Page.javascriptDialogClosed", [this](const base::Value& params) {
    was_accepted_ = base::At(params, "result") == true;
    user_input_ = base::Find<std::string>(params, "userInput").value_or("");
  });
  page.target().On("Page.frameScheduledNavigation", [this](const base::Value& params) {
    is_script_reloading_ = base::At(params, "reason") == "reload";
  });
  page.target().On("Page.frameClearedScheduledNavigation",
                   [this](auto&) { is_script_reloading_ = false; });
}

// Qt holds the controller for as long as the page waits. Holding it weakly makes every late answer
// harmless.
void JavaScriptDialogHost::Open(const QSharedPointer<Controller>& dialog) {
  connect(dialog.get(), &QObject::destroyed, this,
          [this] { page_.RunInOrder(lifetime_.Guard([this] { ReportEndedByEngine(); })); });
  page_.RunInOrder(lifetime_.Guard([this, dialog = dialog.toWeakRef()] { AskManager(dialog); }));
}

// A renderer that waits for a dialog could not take the next document.
void JavaScriptDialogHost::DidStartNavigation(const NavigationHandle& navigation) {
  if (!navigation.is_in_main_frame() || navigation.is_renderer_initiated) return;
  const QSharedPointer<Controller> dialog = asked_about_.toStrongRef();
  if (dialog && dialog->type() != Controller::kBeforeUnload) dialog->reject();
}

void JavaScriptDialogHost::AskManager(const QWeakPointer<Controller>& weak_dialog) {
  const Controller* const dialog = weak_dialog.toStrongRef().get();
  if (!dialog) return;
  const bool is_before_unload = dialog->type() == Controller::kBeforeUnload;
  if (!manager()) return Answer(weak_dialog, is_before_unload, "");

  asked_about_ = weak_dialog;
  is_manager_asked_ = true;
  was_accepted_ = false;
  user_input_.clear();
  const auto done =
      lifetime_.Guard(std::bind_front(&JavaScriptDialogHost::Answer, this, weak_dialog));
  if (is_before_unload) return manager()->RunBeforeUnloadDialog(page_, IsReloading(), done);

  const auto type = dialog->type() == Controller::kAlert    ? JavaScriptDialogType::kAlert
                    : dialog->type() == Controller::kPrompt ? JavaScriptDialogType::kPrompt
                                                            : JavaScriptDialogType::kConfirm;
  manager()->RunJavaScriptDialog(page_, ToGURL(dialog->securityOrigin()), type,
                                 dialog->message().toStdString(),
                                 dialog->defaultPrompt().toStdString(), done);
}

void JavaScriptDialogHost::Answer(const QWeakPointer<Controller>& weak_dialog, bool success,
                                  const std::string& user_input) {
  const QSharedPointer<Controller> dialog = weak_dialog.toStrongRef();
  if (!dialog) return;
  is_manager_asked_ = false;
  dialog->textProvided(QString::fromStdString(user_input));
  success ? dialog->accept() : dialog->reject();
}

// The engine reports a debugger's plain "no" exactly as it does a cancellation.
void JavaScriptDialogHost::ReportEndedByEngine() {
  if (!std::exchange(is_manager_asked_, false) || !manager()) return;
  if (was_accepted_ || !user_input_.empty()) {
    manager()->HandleJavaScriptDialog(page_, was_accepted_, user_input_);
  } else {
    manager()->CancelDialogs(page_);
  }
}

bool JavaScriptDialogHost::IsReloading() const {
  const NavigationEntry* const pending = page_.GetController().GetPendingEntry();
  return pending ? pending->transition == PageTransition::kReload : is_script_reloading_;
}

JavaScriptDialogManager* JavaScriptDialogHost::manager() const {
  WebContentsDelegate* const delegate = page_.GetDelegate();
  return delegate ? delegate->GetJavaScriptDialogManager() : nullptr;
}

}  // namespace content
