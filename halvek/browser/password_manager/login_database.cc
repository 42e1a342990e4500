#include "halvek/browser/password_manager/login_database.h"

#include <algorithm>
#include <limits>

#include "platform/base/logging.h"
#include "platform/base/sql/database.h"

namespace halvek {
namespace {

constexpr std::string_view kCreateTable = R"sql(
  CREATE TABLE IF NOT EXISTS logins (
    origin_url VARCHAR NOT NULL,
    action_url VARCHAR,
    username_element VARCHAR,
    username_value VARCHAR,
    password_element VARCHAR,
    password_value BLOB,
    submit_element VARCHAR,
    signon_realm VARCHAR NOT NULL,
    preferred INTEGER NOT NULL DEFAULT 0,
    date_created INTEGER NOT NULL,
    blacklisted_by_user INTEGER NOT NULL,
    scheme INTEGER NOT NULL,
    password_type INTEGER,
    times_used INTEGER,
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    UNIQUE (origin_url, username_element, username_value, password_element, signon_realm));
  CREATE INDEX IF NOT EXISTS logins_signon ON logins (signon_realm);
  CREATE TABLE IF NOT EXISTS meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
  INSERT OR IGNORE INTO meta (key, value) VALUES ('version', '16');
)sql";

// Those that a file must have to be read; the others default.
constexpr std::string_view kRequiredColumns[] = {"origin_url", "signon_realm", "password_value",
                                                 "blacklisted_by_user"};
constexpr std::string_view kOptionalColumns[] = {
    "action_url", "username_element", "username_value", "password_element",
    "preferred",  "date_created",     "scheme",         "times_used"};

PasswordForm::Scheme ToScheme(int64_t value) {
  return value >= 0 && value <= static_cast<int>(PasswordForm::Scheme::kOther)
             ? static_cast<PasswordForm::Scheme>(value)
             : PasswordForm::Scheme::kOther;
}

}  // namespace

std::unique_ptr<LoginDatabase> LoginDatabase::Open(const std::filesystem::path& path, Seal seal,
                                                   Unseal unseal) {
  auto database = sql::Database::Open(path);
  if (!database) return nullptr;
  std::unique_ptr<LoginDatabase> logins(
      new LoginDatabase(std::move(database), std::move(seal), std::move(unseal)));
  return logins->CreateTable() ? std::move(logins) : nullptr;
}

std::unique_ptr<LoginDatabase> LoginDatabase::OpenForReading(const std::filesystem::path& path,
                                                             Unseal unseal) {
  auto database = sql::Database::Open(path, sql::Database::Mode::kReadOnly);
  if (!database) return nullptr;
  const std::vector<std::string> columns = database->ColumnNames("logins");
  for (const std::string_view required : kRequiredColumns) {
    if (std::ranges::find(columns, required) == columns.end()) return nullptr;
  }
  return std::unique_ptr<LoginDatabase>(
      new LoginDatabase(std::move(database), nullptr, std::move(unseal)));
}

std::unique_ptr<LoginDatabase> LoginDatabase::OpenInMemory(Seal seal, Unseal unseal) {
  std::unique_ptr<LoginDatabase> logins(
      new LoginDatabase(sql::Database::OpenInMemory(), std::move(seal), std::move(unseal)));
  return logins->CreateTable() ? std::move(logins) : nullptr;
}

LoginDatabase::LoginDatabase(std::unique_ptr<sql::Database> database, Seal seal, Unseal unseal)
    : database_(std::move(database)), seal_(std::move(seal)), unseal_(std::move(unseal)) {}

LoginDatabase::~LoginDatabase() = default;

bool LoginDatabase::CreateTable() {
  if (database_->Execute(kCreateTable)) return true;
  LOG(ERROR) << "Could not make the table of logins: " << database_->last_error();
  return false;
}

bool LoginDatabase::AddLogin(const PasswordForm& form) {
  if (!seal_) return false;
  auto statement = database_->Prepare(
      "INSERT OR REPLACE INTO logins (origin_url, action_url, username_element, username_value, "
      "password_element, password_value, signon_realm, preferred, date_created, "
      "blacklisted_by_user, scheme, times_used) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  if (!statement) return false;
  statement->BindText(0, form.origin.possibly_invalid_spec())
      .BindText(1, form.action.possibly_invalid_spec())
      .BindText(2, form.username_element)
      .BindText(3, form.username_value)
      .BindText(4, form.password_element)
      .BindBlob(5, seal_(form.password_value))
      .BindText(6, form.signon_realm)
      .BindInt64(7, form.preferred)
      .BindInt64(8, form.date_created)
      .BindInt64(9, form.blacklisted_by_user)
      .BindInt64(10, static_cast<int>(form.scheme))
      .BindInt64(11, form.times_used);
  return statement->Run();
}

bool LoginDatabase::UpdateLogin(const PasswordForm& form) {
  if (!seal_) return false;
  auto statement = database_->Prepare(
      "UPDATE logins SET action_url = ?, password_value = ?, preferred = ?, "
      "blacklisted_by_user = ?, scheme = ?, times_used = ? WHERE origin_url = ? AND "
      "username_element = ? AND username_value = ? AND password_element = ? AND signon_realm = ?");
  if (!statement) return false;
  statement->BindText(0, form.action.possibly_invalid_spec())
      .BindBlob(1, seal_(form.password_value))
      .BindInt64(2, form.preferred)
      .BindInt64(3, form.blacklisted_by_user)
      .BindInt64(4, static_cast<int>(form.scheme))
      .BindInt64(5, form.times_used)
      .BindText(6, form.origin.possibly_invalid_spec())
      .BindText(7, form.username_element)
      .BindText(8, form.username_value)
      .BindText(9, form.password_element)
      .BindText(10, form.signon_realm);
  return statement->Run() && database_->ChangeCount() > 0;
}

bool LoginDatabase::RemoveLogin(const PasswordForm& form) {
  if (!seal_) return false;
  auto statement = database_->Prepare(
      "DELETE FROM logins WHERE origin_url = ? AND username_element = ? AND username_value = ? "
      "AND password_element = ? AND signon_realm = ?");
  if (!statement) return false;
  statement->BindText(0, form.origin.possibly_invalid_spec())
      .BindText(1, form.username_element)
      .BindText(2, form.username_value)
      .BindText(3, form.password_element)
      .BindText(4, form.signon_realm);
  return statement->Run() && database_->ChangeCount() > 0;
}

int LoginDatabase::RemoveLoginsCreatedBetween(int64_t begin, int64_t end) {
  if (!seal_) return 0;
  auto statement =
      database_->Prepare("DELETE FROM logins WHERE date_created >= ? AND date_created < ?");
  if (!statement) return 0;
  statement->BindInt64(0, begin).BindInt64(1, end);
  return statement->Run() ? database_->ChangeCount() : 0;
}

std::optional<std::vector<PasswordForm>> LoginDatabase::GetLogins(Kind kind) {
  return Select(kind == Kind::kBlacklisted ? "coalesce(blacklisted_by_user, 0) != 0"
                                           : "coalesce(blacklisted_by_user, 0) = 0",
                std::nullopt);
}

std::optional<std::vector<PasswordForm>> LoginDatabase::GetLoginsForRealm(
    std::string_view signon_realm) {
  return Select("signon_realm = ?", signon_realm);
}

std::optional<std::vector<PasswordForm>> LoginDatabase::Select(
    std::string_view where, std::optional<std::string_view> bind) {
  const std::vector<std::string> present = database_->ColumnNames("logins");
  std::string query = "SELECT";
  std::vector<std::string_view> selected;
  const auto add = [&](std::string_view column) {
    if (std::ranges::find(present, column) == present.end()) return;
    query += selected.empty() ? " " : ", ";
    query += column;
    selected.push_back(column);
  };
  for (const std::string_view column : kRequiredColumns) add(column);
  for (const std::string_view column : kOptionalColumns) add(column);
  if (selected.size() < std::size(kRequiredColumns)) return std::nullopt;
  query += " FROM logins WHERE " + std::string(where) + " ORDER BY origin_url, username_value";

  auto statement = database_->Prepare(query);
  if (!statement) return std::nullopt;
  if (bind) statement->BindText(0, *bind);

  std::vector<PasswordForm> forms;
  while (statement->Step()) {
    PasswordForm form;
    bool readable = true;
    for (size_t i = 0; i < selected.size(); ++i) {
      const int column = static_cast<int>(i);
      const std::string_view name = selected[i];
      if (name == "origin_url")
        form.origin = GURL(statement->ColumnText(column));
      else if (name == "signon_realm")
        form.signon_realm = statement->ColumnText(column);
      else if (name == "action_url")
        form.action = GURL(statement->ColumnText(column));
      else if (name == "username_element")
        form.username_element = statement->ColumnText(column);
      else if (name == "username_value")
        form.username_value = statement->ColumnText(column);
      else if (name == "password_element")
        form.password_element = statement->ColumnText(column);
      else if (name == "preferred")
        form.preferred = statement->ColumnInt64(column) != 0;
      else if (name == "date_created")
        form.date_created = statement->ColumnInt64(column);
      else if (name == "blacklisted_by_user")
        form.blacklisted_by_user = statement->ColumnInt64(column) != 0;
      else if (name == "scheme")
        form.scheme = ToScheme(statement->ColumnInt64(column));
      else if (name == "times_used")
        form.times_used = static_cast<int>(std::clamp<int64_t>(statement->ColumnInt64(column), 0,
                                                               std::numeric_limits<int>::max()));
      else if (name == "password_value") {
        const std::string sealed = statement->ColumnBlob(column);
        if (sealed.empty()) continue;
        std::optional<std::string> password = unseal_(sealed);
        if (!password)
          readable = false;
        else
          form.password_value = std::move(*password);
      }
    }
    if (readable) forms.push_back(std::move(form));
  }
  if (!statement->succeeded()) return std::nullopt;
  return forms;
}

}  // namespace halvek
