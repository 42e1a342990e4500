#include "halvek/browser/autofill/ostrel_autofill_client.h"
#include "halvek/browser/password_manager/halvek_password_manager_client.h"
#include "ostrel/browser/api/ostrel_api_web_contents.h"

namespace ostrel::api {
namespace {

using halvek::HalvekPasswordManagerClient;

// Answers to the page's password client; nothing for a page that has none.
template <void (HalvekPasswordManagerClient::*answer)()>
void AnswerPasswordPrompt(vexbind::This<WebContents> contents) {
  content::WebContents* const page = contents->web_contents();
  if (!page) throw vexbind::Error("Object has been destroyed");
  if (auto* client = HalvekPasswordManagerClient::FromWebContents(*page)) (client->*answer)();
}

halvek::OstrelAutofillClient* AutofillOf(vexbind::This<WebContents> contents) {
  content::WebContents* const page = contents->web_contents();
  if (!page) throw vexbind::Error("Object has been destroyed");
  return halvek::OstrelAutofillClient::FromWebContents(*page);
}

void AutofillSelect(vexbind::This<WebContents> contents, const std::string& value, int frontend_id,
                    int index) {
  if (auto* client = AutofillOf(contents)) client->DidAcceptSuggestion(value, frontend_id, index);
}

void AutofillPopupHidden(vexbind::This<WebContents> contents) {
  if (auto* client = AutofillOf(contents)) client->PopupHidden();
}

}  // namespace

void WebContents::BuildFormsPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("autofillSelect", &AutofillSelect)
      .SetMethod("autofillPopupHidden", &AutofillPopupHidden)
      .SetMethod("savePassword", &AnswerPasswordPrompt<&HalvekPasswordManagerClient::SavePassword>)
      .SetMethod("neverSavePassword",
                 &AnswerPasswordPrompt<&HalvekPasswordManagerClient::NeverSavePassword>)
      .SetMethod("updatePassword",
                 &AnswerPasswordPrompt<&HalvekPasswordManagerClient::UpdatePassword>)
      .SetMethod("noUpdatePassword",
                 &AnswerPasswordPrompt<&HalvekPasswordManagerClient::NoUpdatePassword>);
}

}  // namespace ostrel::api
