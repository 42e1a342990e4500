#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "halvek/browser/autofill/field_types.h"
#include "platform/base/lifetime.h"
#include "platform/content/form_watcher.h"
#include "platform/content/web_contents.h"

namespace ostrel::api {
class WebContents;
}

namespace halvek {

class PersonalDataManager;

// Offers a page's fields the stored addresses and cards and what was typed before. It draws no
// popup: the application hears what to show, and answers which suggestion the user chose.
class OstrelAutofillClient : public content::FormObserver {
 public:
  static constexpr std::string_view kUserDataKey = "OstrelAutofillClient";

  // One suggestion of a popup; frontend id 0 is a value typed before, others an address or card.
  struct Suggestion {
    std::string value;
    std::string label;
    std::string icon;
    int frontend_id = 0;
  };

  static OstrelAutofillClient& CreateForWebContents(content::WebContents& page);
  static OstrelAutofillClient* FromWebContents(content::WebContents& page) {
    return page.GetUserData<OstrelAutofillClient>();
  }

  explicit OstrelAutofillClient(content::WebContents& page);
  ~OstrelAutofillClient() override;

  void SetApiWebContents(std::weak_ptr<ostrel::api::WebContents> api) { api_ = std::move(api); }

  // The user chose a suggestion of the popup that was shown last. Nothing once its document has
  // gone.
  void DidAcceptSuggestion(const std::string& value, int frontend_id, int index);
  void PopupHidden();

  // Cards are offered only where the page is HTTPS with a valid certificate and no mixed content.
  bool IsContextSecure() const;
  bool IsAutocompleteEnabled() const;

 private:
  // What the popup shown last was for: its document, the form's fields and what they are.
  struct Popup {
    std::string document_id;
    int field_id = 0;
    std::vector<std::pair<int, FieldType>> fields;
    std::vector<std::string> guids;  // By frontend id, from 1.
    bool is_card = false;
  };

  // content::FormObserver:
  void FieldEdited(const content::FormDocument& document,
                   const content::EditedField& edited) override;
  void FieldLeft(const content::FormDocument& document) override;
  void FormSubmitted(const content::FormDocument& document,
                     const std::vector<content::FormFieldData>& fields) override;
  void DocumentGone(const std::string& document_id) override;

  void Show(Popup popup, const std::vector<Suggestion>& suggestions,
            const content::EditedField& edited);

  content::WebContents& page_;
  PersonalDataManager& personal_data_;
  std::weak_ptr<ostrel::api::WebContents> api_;
  std::optional<Popup> popup_;
  base::Lifetime lifetime_;
};

}  // namespace halvek
