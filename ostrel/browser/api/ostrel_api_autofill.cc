#include "ostrel/browser/api/ostrel_api_autofill.h"

#include <limits>

#include "ostrel/common/node_bindings.h"
#include "ostrel/common/vexbind_converters/value_converter.h"
#include "vexbind/callback.h"
#include "vexbind/dictionary.h"

namespace vexbind {

// A login wants a "signon_realm" and a valid "origin"; the other members are optional, and one of
// the wrong type keeps its default.
template <>
struct Converter<halvek::PasswordForm> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const halvek::PasswordForm& form) {
    return Dictionary::CreateEmpty(isolate)
        .Set("signon_realm", form.signon_realm)
        .Set("origin", form.origin.possibly_invalid_spec())
        .Set("username", form.username_value)
        .Set("username_element", form.username_element)
        .Set("password", form.password_value)
        .Set("password_element", form.password_element)
        .Set("action", form.action.possibly_invalid_spec())
        .Set("preferred", form.preferred)
        .Set("blacklisted_by_user", form.blacklisted_by_user)
        .GetHandle();
  }

  static std::optional<halvek::PasswordForm> FromV8(v8::Isolate* isolate,
                                                    v8::Local<v8::Value> value) {
    const std::optional<Dictionary> record = ConvertFromV8<Dictionary>(isolate, value);
    if (!record) return std::nullopt;
    halvek::PasswordForm form;
    const auto signon_realm = record->Get<std::string>("signon_realm");
    const auto origin = record->Get<std::string>("origin");
    if (!signon_realm || signon_realm->empty() || !origin || !GURL(*origin).is_valid())
      return std::nullopt;
    form.signon_realm = *signon_realm;
    form.origin = GURL(*origin);
    form.username_value = record->Get<std::string>("username").value_or("");
    form.username_element = record->Get<std::string>("username_element").value_or("");
    form.password_value = record->Get<std::string>("password").value_or("");
    form.password_element = record->Get<std::string>("password_element").value_or("");
    form.action = GURL(record->Get<std::string>("action").value_or(""));
    form.preferred = record->Get<bool>("preferred").value_or(false);
    form.blacklisted_by_user = record->Get<bool>("blacklisted_by_user").value_or(false);
    form.date_created = halvek::NowInStoreTime();
    return form;
  }
};

}  // namespace vexbind

namespace ostrel::api {
namespace {

using halvek::AutofillProfile;
using halvek::CreditCard;

constexpr char kSettingsOrigin[] = "Chrome settings";

// The members of an address as scripts name them, in the order that records list them.
constexpr std::pair<const char*, std::string AutofillProfile::*> kProfileFields[] = {
    {"full_name", &AutofillProfile::full_name},
    {"company_name", &AutofillProfile::company_name},
    {"street_address", &AutofillProfile::street_address},
    {"city", &AutofillProfile::city},
    {"state", &AutofillProfile::state},
    {"locality", &AutofillProfile::dependent_locality},
    {"postal_code", &AutofillProfile::postal_code},
    {"sorting_code", &AutofillProfile::sorting_code},
    {"country_code", &AutofillProfile::country_code},
    {"phone", &AutofillProfile::phone},
    {"email", &AutofillProfile::email},
};

constexpr std::pair<const char*, std::string CreditCard::*> kCardFields[] = {
    {"name", &CreditCard::name},
    {"card_number", &CreditCard::number},
    {"expiration_month", &CreditCard::expiration_month},
    {"expiration_year", &CreditCard::expiration_year},
};

std::string TextAt(const base::DictionaryValue& record, std::string_view key) {
  return base::Find<std::string>(record, key).value_or("");
}

template <typename Record, size_t size>
base::DictionaryValue ToRecord(
    const Record& record, const std::pair<const char*, std::string Record::*> (&fields)[size]) {
  base::DictionaryValue dictionary;
  for (const auto& [key, member] : fields) {
    if (!(record.*member).empty()) dictionary[key] = record.*member;
  }
  return dictionary;
}

}  // namespace

void Autofill::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  using Kind = halvek::LoginDatabase::Kind;
  prototype.SetMethod("addProfile", &Autofill::AddProfile)
      .SetMethod("getProfile", &Autofill::GetProfile)
      .SetMethod("removeProfile", &Autofill::RemoveProfile)
      .SetMethod("addCreditCard", &Autofill::AddCreditCard)
      .SetMethod("getCreditCard", &Autofill::GetCreditCard)
      .SetMethod("removeCreditCard", &Autofill::RemoveCreditCard)
      .SetMethod("clearAutocompleteData", &Autofill::ClearAutocompleteData)
      .SetMethod("clearAutofillData", &Autofill::ClearAutofillData)
      .SetMethod("getAutofillableLogins", &Autofill::GetLogins<Kind::kAutofillable>)
      .SetMethod("getBlackedlistLogins", &Autofill::GetLogins<Kind::kBlacklisted>)
      .SetMethod("addLogin", &Autofill::ChangeLogin<LoginChange::kAdd>)
      .SetMethod("updateLogin", &Autofill::ChangeLogin<LoginChange::kUpdate>)
      .SetMethod("removeLogin", &Autofill::ChangeLogin<LoginChange::kRemove>)
      .SetMethod("clearLogins", &Autofill::ClearLogins);
}

vexbind::Handle<Autofill> Autofill::Create(v8::Isolate* isolate,
                                           content::BrowserContext& browser_context) {
  return Init(isolate, std::make_unique<Autofill>(browser_context));
}

Autofill::Autofill(content::BrowserContext& browser_context)
    : browser_context_(browser_context),
      personal_data_(halvek::PersonalDataManager::ForContext(browser_context)),
      password_store_(halvek::PasswordStore::ForContext(browser_context)) {
  personal_data_subscription_ =
      personal_data_.OnChanged(std::bind_front(&Autofill::PersonalDataChanged, this));
  logins_subscription_ = password_store_.OnLoginsChanged([this] {
    if (autofillable_logins_) Query(halvek::LoginDatabase::Kind::kAutofillable);
    if (blacklisted_logins_) Query(halvek::LoginDatabase::Kind::kBlacklisted);
  });
}

// A record without a text "guid" adds nothing. One whose GUID is valid changes the stored record
// of that GUID, if there is one; any other gets a new GUID.
void Autofill::AddProfile(const base::DictionaryValue& record) {
  const std::optional<std::string> guid = base::Find<std::string>(record, "guid");
  if (!guid) return;
  AutofillProfile profile;
  profile.origin = kSettingsOrigin;
  for (const auto& [key, member] : kProfileFields) profile.*member = TextAt(record, key);
  profile.language_code = TextAt(record, "language_code");
  if (halvek::IsValidGuid(*guid)) {
    profile.guid = *guid;
    personal_data_.UpdateProfile(std::move(profile));
  } else {
    profile.guid = halvek::GenerateGuid();
    personal_data_.AddProfile(std::move(profile));
  }
}

base::DictionaryValue Autofill::GetProfile(const std::string& guid) {
  const AutofillProfile* const profile = personal_data_.GetProfileByGuid(guid);
  return profile ? ToRecord(*profile, kProfileFields) : base::DictionaryValue();
}

void Autofill::RemoveProfile(const std::string& guid) { personal_data_.RemoveByGuid(guid); }

void Autofill::AddCreditCard(const base::DictionaryValue& record) {
  const std::optional<std::string> guid = base::Find<std::string>(record, "guid");
  if (!guid) return;
  CreditCard card;
  card.origin = kSettingsOrigin;
  for (const auto& [key, member] : kCardFields) card.*member = TextAt(record, key);
  if (halvek::IsValidGuid(*guid)) {
    card.guid = *guid;
    personal_data_.UpdateCreditCard(std::move(card));
  } else {
    card.guid = halvek::GenerateGuid();
    personal_data_.AddCreditCard(std::move(card));
  }
}

base::DictionaryValue Autofill::GetCreditCard(const std::string& guid) {
  const CreditCard* const card = personal_data_.GetCreditCardByGuid(guid);
  return card ? ToRecord(*card, kCardFields) : base::DictionaryValue();
}

void Autofill::RemoveCreditCard(const std::string& guid) { personal_data_.RemoveByGuid(guid); }

// Both return before the data has gone; the manager loads again after it has.
void Autofill::ClearAutocompleteData() {
  personal_data_.RemoveFormValuesAddedBetween(0, halvek::NowInSeconds() + 1);
  personal_data_.Refresh();
}

void Autofill::ClearAutofillData() {
  personal_data_.RemoveAutofillDataModifiedBetween(0, halvek::NowInSeconds() + 1);
  personal_data_.Refresh();
}

template <halvek::LoginDatabase::Kind kind>
void Autofill::GetLogins(vexbind::Arguments& args) {
  std::optional<LoginsCallback> callback = args.GetNext<LoginsCallback>();
  if (!callback) throw vexbind::Error("`callback` is a required field");
  ConsumerOf(kind) = std::make_shared<LoginsCallback>(std::move(*callback));
  Query(kind);
}

std::shared_ptr<Autofill::LoginsCallback>& Autofill::ConsumerOf(halvek::LoginDatabase::Kind kind) {
  return kind == halvek::LoginDatabase::Kind::kAutofillable ? autofillable_logins_
                                                            : blacklisted_logins_;
}

void Autofill::Query(halvek::LoginDatabase::Kind kind) {
  password_store_.GetLogins(
      kind, [consumer = std::weak_ptr(ConsumerOf(kind))](std::vector<halvek::PasswordForm> logins) {
        // A copy, as the callback may replace itself.
        const std::shared_ptr<LoginsCallback> held = consumer.lock();
        if (!held) return;
        const LoginsCallback callback = *held;
        callback(std::move(logins));
      });
}

// A record that is missing or does not convert is an error: an empty login is never stored.
template <Autofill::LoginChange change>
void Autofill::ChangeLogin(vexbind::Arguments& args) {
  halvek::PasswordForm form = args.Require<halvek::PasswordForm>();
  if constexpr (change == LoginChange::kAdd)
    password_store_.AddLogin(std::move(form));
  else if constexpr (change == LoginChange::kUpdate)
    password_store_.UpdateLogin(std::move(form));
  else
    password_store_.RemoveLogin(std::move(form));
}

void Autofill::ClearLogins() {
  password_store_.RemoveLoginsCreatedBetween(std::numeric_limits<int64_t>::min(),
                                             std::numeric_limits<int64_t>::max());
}

// On process, with no event before the two lists.
void Autofill::PersonalDataChanged() {
  std::vector<std::string> profiles, cards;
  for (const AutofillProfile& profile : personal_data_.GetProfiles())
    profiles.push_back(profile.guid);
  for (const CreditCard& card : personal_data_.GetCreditCards()) cards.push_back(card.guid);
  v8::Isolate* const isolate = this->isolate();
  const v8::HandleScope handles(isolate);
  const v8::Local<v8::Object> process = NodeBindings::GetProcess(isolate);
  if (!process.IsEmpty())
    vexbind::EmitEvent(isolate, process, "personal-data-changed", profiles, cards);
}

}  // namespace ostrel::api
