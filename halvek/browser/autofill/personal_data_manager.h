#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halvek/browser/autofill/web_database.h"
#include "platform/base/callback_list.h"
#include "platform/base/lifetime.h"

namespace content {
class BrowserContext;
}

namespace halvek {

// The addresses and cards of a context, from its "Web Data". Reads give what was loaded last;
// changes are written on the file thread, after which the data is loaded again and observers hear
// of it on the UI thread.
class PersonalDataManager {
 public:
  static constexpr std::string_view kUserDataKey = "PersonalDataManager";

  // An in-memory context shares the one of the context that it is made from.
  static PersonalDataManager& ForContext(content::BrowserContext& context);

  // `open` runs on the file thread; a null database keeps nothing.
  explicit PersonalDataManager(std::function<std::unique_ptr<WebDatabase>()> open);
  ~PersonalDataManager();

  const std::vector<AutofillProfile>& GetProfiles() const { return profiles_; }
  const std::vector<CreditCard>& GetCreditCards() const { return cards_; }
  const AutofillProfile* GetProfileByGuid(std::string_view guid) const;
  const CreditCard* GetCreditCardByGuid(std::string_view guid) const;

  // An empty one, or one equal to a stored one, is not added.
  void AddProfile(AutofillProfile profile);
  // Nothing when no stored one has its GUID.
  void UpdateProfile(AutofillProfile profile);
  void AddCreditCard(CreditCard card);
  void UpdateCreditCard(CreditCard card);
  void RemoveByGuid(std::string guid);
  // Seconds since 1970-01-01 UTC.
  void RemoveAutofillDataModifiedBetween(int64_t begin, int64_t end);
  void RemoveFormValuesAddedBetween(int64_t begin, int64_t end);
  void AddFormValues(std::vector<std::pair<std::string, std::string>> values);
  void GetFormValues(std::string name, std::string prefix,
                     std::function<void(std::vector<std::string>)> done);

  // Loads again, and tells the observers.
  void Refresh();

  [[nodiscard]] base::Subscription OnChanged(std::function<void()> changed) {
    return changed_.Add(std::move(changed));
  }

 private:
  class Backend;

  // `change` answers whether it changed anything.
  void Change(std::function<bool(WebDatabase&)> change);

  const std::shared_ptr<Backend> backend_;
  std::vector<AutofillProfile> profiles_;
  std::vector<CreditCard> cards_;
  base::CallbackList<> changed_;
  base::Lifetime lifetime_;
};

// Seconds since 1970-01-01 UTC.
int64_t NowInSeconds();

}  // namespace halvek
