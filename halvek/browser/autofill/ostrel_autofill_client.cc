#include "halvek/browser/autofill/ostrel_autofill_client.h"

#include <algorithm>

#include "chromium_src/chrome/browser/profiles/profile.h"
#include "chromium_src/chrome/common/pref_names.h"
#include "halvek/browser/autofill/personal_data_manager.h"
#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "platform/base/prefs/pref_service.h"
#include "vexbind/dictionary.h"

namespace halvek {
namespace {

// As many as a popup shows.
constexpr size_t kMaxSuggestions = 10;

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  return Lower(text).starts_with(Lower(prefix));
}

// What tells two addresses apart beside the value itself.
std::string LabelOf(const AutofillProfile& profile, FieldType type) {
  for (const FieldType other :
       {FieldType::ADDRESS_HOME_STREET_ADDRESS, FieldType::ADDRESS_HOME_CITY,
        FieldType::EMAIL_ADDRESS, FieldType::NAME_FULL}) {
    if (other != type && !ValueFor(profile, other).empty()) return ValueFor(profile, other);
  }
  return {};
}

std::string MaskedNumber(const std::string& number) {
  return number.size() > 4 ? "\u2025" + number.substr(number.size() - 4) : number;
}

}  // namespace

OstrelAutofillClient& OstrelAutofillClient::CreateForWebContents(content::WebContents& page) {
  if (auto* client = FromWebContents(page)) return *client;
  return page.SetUserData(std::make_unique<OstrelAutofillClient>(page));
}

OstrelAutofillClient::OstrelAutofillClient(content::WebContents& page)
    : page_(page), personal_data_(PersonalDataManager::ForContext(page.GetBrowserContext())) {
  content::FormWatcher::For(page_).AddObserver(this);
}

OstrelAutofillClient::~OstrelAutofillClient() {
  content::FormWatcher::For(page_).RemoveObserver(this);
}

bool OstrelAutofillClient::IsContextSecure() const {
  const content::SecurityState state = page_.GetSecurityState();
  return page_.GetLastCommittedURL().SchemeIsCryptographic() &&
         state.style == content::SecurityStyle::kSecure && !state.displayed_mixed_content;
}

bool OstrelAutofillClient::IsAutocompleteEnabled() const {
  return Profile::FromBrowserContext(page_.GetBrowserContext())
      .user_prefs()
      .Get<bool>(prefs::kAutofillEnabled);
}

void OstrelAutofillClient::FieldEdited(const content::FormDocument& document,
                                       const content::EditedField& edited) {
  if (!edited.data_list.empty()) {
    std::vector<std::string> values, labels;
    for (const auto& [value, label] : edited.data_list) {
      values.push_back(value);
      labels.push_back(label);
    }
    if (ostrel::api::WebContents* const api = api_.lock().get()) {
      const v8::HandleScope handles(api->isolate());
      api->Emit("update-autofill-popup-data-list-values", values, labels);
    }
  }

  const FieldType type = GuessFieldType(edited.field);
  Popup popup{.document_id = document.id, .field_id = edited.field.id};
  for (const content::FormFieldData& field : edited.form)
    popup.fields.emplace_back(field.id, GuessFieldType(field));
  const std::string& typed = edited.field.value;
  std::vector<Suggestion> suggestions;

  if (IsCardField(type)) {
    if (!IsContextSecure()) return;
    popup.is_card = true;
    for (const CreditCard& card : personal_data_.GetCreditCards()) {
      const std::string value = ValueFor(card, type);
      if (value.empty() || !StartsWithIgnoringCase(value, typed)) continue;
      popup.guids.push_back(card.guid);
      suggestions.push_back(
          {.value = type == FieldType::CREDIT_CARD_NUMBER ? MaskedNumber(value) : value,
           .label = MaskedNumber(card.number),
           .icon = "genericCC",
           .frontend_id = static_cast<int>(popup.guids.size())});
    }
  } else if (type != FieldType::UNKNOWN_TYPE) {
    for (const AutofillProfile& profile : personal_data_.GetProfiles()) {
      const std::string value = ValueFor(profile, type);
      if (value.empty() || !StartsWithIgnoringCase(value, typed)) continue;
      popup.guids.push_back(profile.guid);
      suggestions.push_back({.value = value,
                             .label = LabelOf(profile, type),
                             .frontend_id = static_cast<int>(popup.guids.size())});
    }
  }
  if (suggestions.size() > kMaxSuggestions) suggestions.resize(kMaxSuggestions);
  if (!suggestions.empty() || !IsAutocompleteEnabled() || edited.field.name.empty() ||
      typed.empty()) {
    if (!suggestions.empty()) Show(std::move(popup), suggestions, edited);
    return;
  }
  // Else what was typed into fields of that name before.
  personal_data_.GetFormValues(
      edited.field.name, typed,
      lifetime_.Guard([this, popup = std::move(popup), edited](std::vector<std::string> values) {
        std::vector<Suggestion> entries;
        for (std::string& value : values) {
          if (value != edited.field.value) entries.push_back({.value = std::move(value)});
        }
        if (!entries.empty()) Show(popup, entries, edited);
      }));
}

void OstrelAutofillClient::Show(Popup popup, const std::vector<Suggestion>& suggestions,
                                const content::EditedField& edited) {
  if (!content::FormWatcher::For(page_).HasDocument(popup.document_id)) return;
  popup_ = std::move(popup);
  ostrel::api::WebContents* const api = api_.lock().get();
  if (!api) return;
  v8::Isolate* const isolate = api->isolate();
  const v8::HandleScope handles(isolate);
  std::vector<v8::Local<v8::Value>> list;
  for (const Suggestion& suggestion : suggestions) {
    list.push_back(vexbind::Dictionary::CreateEmpty(isolate)
                       .Set("value", suggestion.value)
                       .Set("label", suggestion.label)
                       .Set("icon", suggestion.icon)
                       .Set("frontend_id", suggestion.frontend_id)
                       .GetHandle());
  }
  const gfx::Rect view = page_.GetView().GetBoundsInScreen();
  const v8::Local<v8::Value> rectangle = vexbind::Dictionary::CreateEmpty(isolate)
                                             .Set("x", edited.bounds.x)
                                             .Set("y", edited.bounds.y)
                                             .Set("width", edited.bounds.width)
                                             .Set("height", edited.bounds.height)
                                             .Set("clientWidth", view.width)
                                             .Set("clientHeight", view.height)
                                             .GetHandle();
  api->Emit("show-autofill-popup", list, rectangle);
}

void OstrelAutofillClient::DidAcceptSuggestion(const std::string& value, int frontend_id,
                                               int index) {
  if (!popup_ || !content::FormWatcher::For(page_).HasDocument(popup_->document_id)) return;
  std::vector<std::pair<int, std::string>> values;
  if (frontend_id <= 0) {
    values.emplace_back(popup_->field_id, value);
  } else if (static_cast<size_t>(frontend_id) <= popup_->guids.size()) {
    const std::string& guid = popup_->guids[frontend_id - 1];
    const AutofillProfile* const profile = personal_data_.GetProfileByGuid(guid);
    const CreditCard* const card = personal_data_.GetCreditCardByGuid(guid);
    for (const auto& [id, type] : popup_->fields) {
      if (popup_->is_card != IsCardField(type)) continue;
      const std::string filled = popup_->is_card ? (card ? ValueFor(*card, type) : "")
                                                 : (profile ? ValueFor(*profile, type) : "");
      if (!filled.empty()) values.emplace_back(id, filled);
    }
  }
  if (!values.empty()) content::FormWatcher::For(page_).FillFields(popup_->document_id, values);
}

void OstrelAutofillClient::PopupHidden() { popup_.reset(); }

void OstrelAutofillClient::FieldLeft(const content::FormDocument& document) {
  if (!page_.HasFocus()) return;
  if (ostrel::api::WebContents* const api = api_.lock().get()) {
    const v8::HandleScope handles(api->isolate());
    api->Emit("hide-autofill-popup");
  }
}

// What the user typed is offered again in fields of the same name, unless autocomplete is off.
void OstrelAutofillClient::FormSubmitted(const content::FormDocument& document,
                                         const std::vector<content::FormFieldData>& fields) {
  if (!IsAutocompleteEnabled() || page_.GetBrowserContext().IsOffTheRecord()) return;
  std::vector<std::pair<std::string, std::string>> values;
  for (const content::FormFieldData& field : fields) {
    if (!field.name.empty() && !field.value.empty() && !IsCardField(GuessFieldType(field)))
      values.emplace_back(field.name, field.value);
  }
  if (!values.empty()) personal_data_.AddFormValues(std::move(values));
}

void OstrelAutofillClient::DocumentGone(const std::string& document_id) {
  if (popup_ && popup_->document_id == document_id) popup_.reset();
}

}  // namespace halvek
