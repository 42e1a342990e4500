#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "halvek/browser/password_manager/password_form.h"
#include "platform/base/lifetime.h"
#include "platform/content/form_watcher.h"
#include "platform/content/web_contents.h"

namespace ostrel::api {
class WebContents;
}

namespace halvek {

class OstrelAutofillClient;
class PasswordStore;

// Saves and fills the logins of one page. It asks the application before it saves, by events on
// the page's wrapper, and writes only when the application answers.
class HalvekPasswordManagerClient : public content::FormObserver {
 public:
  static constexpr std::string_view kUserDataKey = "HalvekPasswordManagerClient";

  static void CreateForWebContentsWithAutofillClient(content::WebContents& page,
                                                     OstrelAutofillClient* autofill_client);
  static HalvekPasswordManagerClient* FromWebContents(content::WebContents& page) {
    return page.GetUserData<HalvekPasswordManagerClient>();
  }

  HalvekPasswordManagerClient(content::WebContents& page, OstrelAutofillClient* autofill_client);
  ~HalvekPasswordManagerClient() override;

  // Until then, prompts are kept and nothing is emitted.
  void SetApiWebContents(std::weak_ptr<ostrel::api::WebContents> api) { api_ = std::move(api); }

  // The four answers act on the form of the last prompt, and do nothing without one.
  void SavePassword();
  void UpdatePassword();
  void NeverSavePassword();
  void NoUpdatePassword();

  // Whether the page may save logins at all, and fill them.
  bool IsSavingAndFillingEnabled(const GURL& url) const;
  bool IsFillingEnabled(const GURL& url) const;

 private:
  struct PendingForm {
    PasswordForm form;
    bool is_update = false;
  };

  // content::FormObserver:
  void PasswordFormsFound(const content::FormDocument& document,
                          const std::vector<content::PasswordFormFields>& forms) override;
  void PasswordFormSubmitted(const content::FormDocument& document,
                             const content::SubmittedPasswordForm& submitted) override;

  void FillFrom(const content::FormDocument& document,
                const std::vector<content::PasswordFormFields>& forms,
                std::vector<PasswordForm> logins);
  void Decide(PasswordForm submitted, std::vector<PasswordForm> stored);
  void Emit(std::string_view event, const PasswordForm& form);

  content::WebContents& page_;
  PasswordStore& store_;
  std::weak_ptr<ostrel::api::WebContents> api_;
  std::optional<PendingForm> pending_;
  std::vector<PasswordForm> declined_;
  base::Lifetime lifetime_;
};

// The origin of a page as logins name it: scheme, host and port, and "/".
GURL StripToOrigin(const GURL& url);
// What a login records of the page that showed it: the URL without credentials, query or fragment.
GURL StripToFormOrigin(const GURL& url);

}  // namespace halvek
