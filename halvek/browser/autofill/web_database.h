#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvek/browser/autofill/autofill_data.h"

namespace sql {
class Database;
}

namespace halvek {

// The file "Web Data": addresses, cards whose numbers the caller's functions seal, and the values
// typed into form fields.
class WebDatabase {
 public:
  using Seal = std::function<std::string(std::string_view plain_text)>;
  using Unseal = std::function<std::optional<std::string>(std::string_view sealed)>;

  // Creates the file and its tables when missing. Null when it is no such database.
  static std::unique_ptr<WebDatabase> Open(const std::filesystem::path& path, Seal seal,
                                           Unseal unseal);
  static std::unique_ptr<WebDatabase> OpenInMemory(Seal seal, Unseal unseal);
  ~WebDatabase();

  // Replaces the one of the same GUID.
  bool AddProfile(const AutofillProfile& profile);
  // False when there is none of that GUID.
  bool UpdateProfile(const AutofillProfile& profile);
  std::vector<AutofillProfile> GetProfiles();

  bool AddCreditCard(const CreditCard& card);
  bool UpdateCreditCard(const CreditCard& card);
  // A card whose number cannot be unsealed comes without it.
  std::vector<CreditCard> GetCreditCards();

  // An address or card.
  bool RemoveByGuid(std::string_view guid);
  // Seconds since 1970-01-01 UTC, `end` excluded.
  bool RemoveAutofillDataModifiedBetween(int64_t begin, int64_t end);

  // A value typed into a field of that name.
  bool AddFormValue(std::string_view name, std::string_view value, int64_t now);
  // The most used first.
  std::vector<std::string> GetFormValues(std::string_view name, std::string_view prefix,
                                         size_t limit);
  bool RemoveFormElementsAddedBetween(int64_t begin, int64_t end);

 private:
  WebDatabase(std::unique_ptr<sql::Database> database, Seal seal, Unseal unseal);
  bool CreateTables();

  std::unique_ptr<sql::Database> database_;
  Seal seal_;
  Unseal unseal_;
};

}  // namespace halvek
