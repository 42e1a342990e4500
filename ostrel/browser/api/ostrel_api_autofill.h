#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "halvek/browser/autofill/personal_data_manager.h"
#include "halvek/browser/password_manager/password_store.h"
#include "ostrel/browser/api/trackable_object.h"
#include "platform/base/values.h"
#include "platform/content/browser_context.h"

namespace ostrel::api {

// The saved addresses, cards and logins of one session.
class Autofill : public TrackableObject<Autofill> {
 public:
  static constexpr char kClassName[] = "Autofill";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);

  static vexbind::Handle<Autofill> Create(v8::Isolate* isolate,
                                          content::BrowserContext& browser_context);

  explicit Autofill(content::BrowserContext& browser_context);

 private:
  using LoginsCallback = std::function<void(std::vector<halvek::PasswordForm>)>;
  enum class LoginChange { kAdd, kUpdate, kRemove };

  void AddProfile(const base::DictionaryValue& profile);
  base::DictionaryValue GetProfile(const std::string& guid);
  void RemoveProfile(const std::string& guid);
  void AddCreditCard(const base::DictionaryValue& card);
  base::DictionaryValue GetCreditCard(const std::string& guid);
  void RemoveCreditCard(const std::string& guid);
  void ClearAutocompleteData();
  void ClearAutofillData();

  template <halvek::LoginDatabase::Kind kind>
  void GetLogins(vexbind::Arguments& args);
  template <LoginChange change>
  void ChangeLogin(vexbind::Arguments& args);
  void ClearLogins();

  std::shared_ptr<LoginsCallback>& ConsumerOf(halvek::LoginDatabase::Kind kind);
  void Query(halvek::LoginDatabase::Kind kind);
  void PersonalDataChanged();

  content::BrowserContext& browser_context_;
  halvek::PersonalDataManager& personal_data_;
  halvek::PasswordStore& password_store_;
  // Called again after every change of the stored logins, until replaced. A replaced one hears
  // nothing more, not even the answer that it was waiting for.
  std::shared_ptr<LoginsCallback> autofillable_logins_;
  std::shared_ptr<LoginsCallback> blacklisted_logins_;
  base::Subscription personal_data_subscription_;
  base::Subscription logins_subscription_;
  base::Lifetime lifetime_;
};

}  // namespace ostrel::api
