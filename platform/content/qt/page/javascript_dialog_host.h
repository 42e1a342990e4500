#pragma once

#include <QObject>
#include <string>
#include <string_view>

#include "platform/base/lifetime.h"
#include "platform/content/javascript_dialog_manager.h"
#include "platform/content/qt/page/dialog_controllers.h"
#include "platform/content/web_contents_observer.h"

namespace content {

class EnginePage;

// Stands between the dialog that a page waits for and the page's JavaScriptDialogManager.
class JavaScriptDialogHost : public QObject, private WebContentsObserver {
 public:
  using Controller = QtWebEngineCore::JavaScriptDialogController;

  static constexpr std::string_view kUserDataKey = "JavaScriptDialogHost";

  explicit JavaScriptDialogHost(EnginePage& page);

  void Open(const QSharedPointer<Controller>& dialog);

 private:
  // WebContentsObserver:
  void DidStartNavigation(const NavigationHandle& navigation) override;

  void AskManager(const QWeakPointer<Controller>& dialog);
  void Answer(const QWeakPointer<Controller>& dialog, bool success, const std::string& user_input);
  void ReportEndedByEngine();
  bool IsReloading() const;
  JavaScriptDialogManager* manager() const;

  EnginePage& page_;
  QWeakPointer<Controller> asked_about_;
  bool is_manager_asked_ = false;  // And has not answered.
  bool is_script_reloading_ = false;
  // How the engine saw the last dialog end.
  bool was_accepted_ = false;
  std::string user_input_;
  base::Lifetime lifetime_;
};

}  // namespace content
