#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvek/browser/password_manager/password_form.h"

namespace sql {
class Database;
}

namespace halvek {

// The file "Login Data": a table of logins whose passwords are sealed by the caller's functions.
// Columns are found by name, so the files of older and newer versions read alike.
class LoginDatabase {
 public:
  using Seal = std::function<std::string(std::string_view plain_text)>;
  using Unseal = std::function<std::optional<std::string>(std::string_view sealed)>;

  // Creates the file and its table when missing. Null when it is no login database.
  static std::unique_ptr<LoginDatabase> Open(const std::filesystem::path& path, Seal seal,
                                             Unseal unseal);
  // Reads another program's file without changing it; adds nothing to it.
  static std::unique_ptr<LoginDatabase> OpenForReading(const std::filesystem::path& path,
                                                       Unseal unseal);
  static std::unique_ptr<LoginDatabase> OpenInMemory(Seal seal, Unseal unseal);

  ~LoginDatabase();

  // Replaces the login of the same key. False when nothing was written.
  bool AddLogin(const PasswordForm& form);
  // Changes the login of the same key; false when there is none.
  bool UpdateLogin(const PasswordForm& form);
  bool RemoveLogin(const PasswordForm& form);
  // Created at or after `begin` and before `end`. Answers how many went.
  int RemoveLoginsCreatedBetween(int64_t begin, int64_t end);

  enum class Kind { kAutofillable, kBlacklisted };
  // Nothing when the table cannot be read. A login whose password cannot be unsealed is left out.
  std::optional<std::vector<PasswordForm>> GetLogins(Kind kind);
  std::optional<std::vector<PasswordForm>> GetLoginsForRealm(std::string_view signon_realm);

 private:
  LoginDatabase(std::unique_ptr<sql::Database> database, Seal seal, Unseal unseal);

  bool CreateTable();
  std::optional<std::vector<PasswordForm>> Select(std::string_view where,
                                                  std::optional<std::string_view> bind);

  std::unique_ptr<sql::Database> database_;
  Seal seal_;
  Unseal unseal_;
};

}  // namespace halvek
