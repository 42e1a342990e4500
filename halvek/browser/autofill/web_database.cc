#include "halvek/browser/autofill/web_database.h"

#include "platform/base/logging.h"
#include "platform/base/sql/database.h"

namespace halvek {
namespace {

constexpr std::string_view kCreateTables = R"sql(
  CREATE TABLE IF NOT EXISTS autofill_profiles (
    guid VARCHAR PRIMARY KEY, company_name VARCHAR, street_address VARCHAR,
    dependent_locality VARCHAR, city VARCHAR, state VARCHAR, zipcode VARCHAR,
    sorting_code VARCHAR, country_code VARCHAR, date_modified INTEGER NOT NULL DEFAULT 0,
    origin VARCHAR DEFAULT '', language_code VARCHAR, use_count INTEGER NOT NULL DEFAULT 0,
    use_date INTEGER NOT NULL DEFAULT 0);
  CREATE TABLE IF NOT EXISTS autofill_profile_names (
    guid VARCHAR, first_name VARCHAR, middle_name VARCHAR, last_name VARCHAR, full_name VARCHAR);
  CREATE TABLE IF NOT EXISTS autofill_profile_emails (guid VARCHAR, email VARCHAR);
  CREATE TABLE IF NOT EXISTS autofill_profile_phones (guid VARCHAR, number VARCHAR);
  CREATE TABLE IF NOT EXISTS credit_cards (
    guid VARCHAR PRIMARY KEY, name_on_card VARCHAR, expiration_month INTEGER,
    expiration_year INTEGER, card_number_encrypted BLOB, date_modified INTEGER NOT NULL DEFAULT 0,
    origin VARCHAR DEFAULT '', use_count INTEGER NOT NULL DEFAULT 0,
    use_date INTEGER NOT NULL DEFAULT 0, billing_address_id VARCHAR);
  CREATE TABLE IF NOT EXISTS autofill (
    name VARCHAR, value VARCHAR, value_lower VARCHAR, date_created INTEGER DEFAULT 0,
    date_last_used INTEGER DEFAULT 0, count INTEGER DEFAULT 1, PRIMARY KEY (name, value));
  CREATE INDEX IF NOT EXISTS autofill_name ON autofill (name);
  CREATE TABLE IF NOT EXISTS meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
  INSERT OR IGNORE INTO meta (key, value) VALUES ('version', '72');
)sql";

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

std::unique_ptr<WebDatabase> WebDatabase::Open(const std::filesystem::path& path, Seal seal,
                                               Unseal unseal) {
  auto database = sql::Database::Open(path);
  if (!database) return nullptr;
  std::unique_ptr<WebDatabase> web(
      new WebDatabase(std::move(database), std::move(seal), std::move(unseal)));
  return web->CreateTables() ? std::move(web) : nullptr;
}

std::unique_ptr<WebDatabase> WebDatabase::OpenInMemory(Seal seal, Unseal unseal) {
  std::unique_ptr<WebDatabase> web(
      new WebDatabase(sql::Database::OpenInMemory(), std::move(seal), std::move(unseal)));
  return web->CreateTables() ? std::move(web) : nullptr;
}

WebDatabase::WebDatabase(std::unique_ptr<sql::Database> database, Seal seal, Unseal unseal)
    : database_(std::move(database)), seal_(std::move(seal)), unseal_(std::move(unseal)) {}

WebDatabase::~WebDatabase() = default;

bool WebDatabase::CreateTables() {
  if (database_->Execute(kCreateTables)) return true;
  LOG(ERROR) << "Could not make the tables of form data: " << database_->last_error();
  return false;
}

bool WebDatabase::AddProfile(const AutofillProfile& profile) {
  if (!database_->BeginTransaction()) return false;
  RemoveByGuid(profile.guid);
  auto insert = database_->Prepare(
      "INSERT INTO autofill_profiles (guid, company_name, street_address, dependent_locality, "
      "city, state, zipcode, sorting_code, country_code, date_modified, origin, language_code) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  auto name = database_->Prepare(
      "INSERT INTO autofill_profile_names (guid, first_name, middle_name, last_name, full_name) "
      "VALUES (?, '', '', '', ?)");
  auto email = database_->Prepare("INSERT INTO autofill_profile_emails VALUES (?, ?)");
  auto phone = database_->Prepare("INSERT INTO autofill_profile_phones VALUES (?, ?)");
  const bool written = insert && name && email && phone &&
                       insert->BindText(0, profile.guid)
                           .BindText(1, profile.company_name)
                           .BindText(2, profile.street_address)
                           .BindText(3, profile.dependent_locality)
                           .BindText(4, profile.city)
                           .BindText(5, profile.state)
                           .BindText(6, profile.postal_code)
                           .BindText(7, profile.sorting_code)
                           .BindText(8, profile.country_code)
                           .BindInt64(9, profile.date_modified)
                           .BindText(10, profile.origin)
                           .BindText(11, profile.language_code)
                           .Run() &&
                       name->BindText(0, profile.guid).BindText(1, profile.full_name).Run() &&
                       email->BindText(0, profile.guid).BindText(1, profile.email).Run() &&
                       phone->BindText(0, profile.guid).BindText(1, profile.phone).Run();
  if (!written) {
    database_->RollbackTransaction();
    return false;
  }
  return database_->CommitTransaction();
}

bool WebDatabase::UpdateProfile(const AutofillProfile& profile) {
  auto exists = database_->Prepare("SELECT 1 FROM autofill_profiles WHERE guid = ?");
  return exists && exists->BindText(0, profile.guid).Step() && AddProfile(profile);
}

std::vector<AutofillProfile> WebDatabase::GetProfiles() {
  std::vector<AutofillProfile> profiles;
  auto select = database_->Prepare(
      "SELECT p.guid, company_name, street_address, dependent_locality, city, state, zipcode, "
      "sorting_code, country_code, date_modified, origin, language_code, "
      "(SELECT full_name FROM autofill_profile_names n WHERE n.guid = p.guid), "
      "(SELECT email FROM autofill_profile_emails e WHERE e.guid = p.guid), "
      "(SELECT number FROM autofill_profile_phones t WHERE t.guid = p.guid) "
      "FROM autofill_profiles p ORDER BY date_modified DESC, rowid");
  if (!select) return profiles;
  while (select->Step()) {
    AutofillProfile& profile = profiles.emplace_back();
    profile.guid = select->ColumnText(0);
    profile.company_name = select->ColumnText(1);
    profile.street_address = select->ColumnText(2);
    profile.dependent_locality = select->ColumnText(3);
    profile.city = select->ColumnText(4);
    profile.state = select->ColumnText(5);
    profile.postal_code = select->ColumnText(6);
    profile.sorting_code = select->ColumnText(7);
    profile.country_code = select->ColumnText(8);
    profile.date_modified = select->ColumnInt64(9);
    profile.origin = select->ColumnText(10);
    profile.language_code = select->ColumnText(11);
    profile.full_name = select->ColumnText(12);
    profile.email = select->ColumnText(13);
    profile.phone = select->ColumnText(14);
  }
  return profiles;
}

bool WebDatabase::AddCreditCard(const CreditCard& card) {
  auto insert = database_->Prepare(
      "INSERT OR REPLACE INTO credit_cards (guid, name_on_card, expiration_month, "
      "expiration_year, card_number_encrypted, date_modified, origin) VALUES (?, ?, ?, ?, ?, ?, "
      "?)");
  return insert && insert->BindText(0, card.guid)
                       .BindText(1, card.name)
                       .BindText(2, card.expiration_month)
                       .BindText(3, card.expiration_year)
                       .BindBlob(4, card.number.empty() ? std::string() : seal_(card.number))
                       .BindInt64(5, card.date_modified)
                       .BindText(6, card.origin)
                       .Run();
}

bool WebDatabase::UpdateCreditCard(const CreditCard& card) {
  auto exists = database_->Prepare("SELECT 1 FROM credit_cards WHERE guid = ?");
  return exists && exists->BindText(0, card.guid).Step() && AddCreditCard(card);
}

std::vector<CreditCard> WebDatabase::GetCreditCards() {
  std::vector<CreditCard> cards;
  auto select = database_->Prepare(
      "SELECT guid, name_on_card, expiration_month, expiration_year, card_number_encrypted, "
      "date_modified, origin FROM credit_cards ORDER BY date_modified DESC, rowid");
  if (!select) return cards;
  while (select->Step()) {
    CreditCard& card = cards.emplace_back();
    card.guid = select->ColumnText(0);
    card.name = select->ColumnText(1);
    card.expiration_month = select->ColumnText(2);
    // The column holds a number, and a month has two digits.
    if (card.expiration_month.size() == 1) card.expiration_month.insert(0, "0");
    card.expiration_year = select->ColumnText(3);
    if (const std::string sealed = select->ColumnBlob(4); !sealed.empty())
      card.number = unseal_(sealed).value_or("");
    card.date_modified = select->ColumnInt64(5);
    card.origin = select->ColumnText(6);
  }
  return cards;
}

bool WebDatabase::RemoveByGuid(std::string_view guid) {
  int removed = 0;
  for (const char* table : {"autofill_profiles", "autofill_profile_names",
                            "autofill_profile_emails", "autofill_profile_phones", "credit_cards"}) {
    auto remove = database_->Prepare(std::string("DELETE FROM ") + table + " WHERE guid = ?");
    if (!remove || !remove->BindText(0, guid).Run()) return false;
    removed += database_->ChangeCount();
  }
  return removed > 0;
}

bool WebDatabase::RemoveAutofillDataModifiedBetween(int64_t begin, int64_t end) {
  std::vector<std::string> guids;
  for (const char* table : {"autofill_profiles", "credit_cards"}) {
    auto select = database_->Prepare(std::string("SELECT guid FROM ") + table +
                                     " WHERE date_modified >= ? AND date_modified < ?");
    if (!select) return false;
    select->BindInt64(0, begin).BindInt64(1, end);
    while (select->Step()) guids.push_back(select->ColumnText(0));
  }
  bool removed = false;
  for (const std::string& guid : guids) removed |= RemoveByGuid(guid);
  return removed;
}

bool WebDatabase::AddFormValue(std::string_view name, std::string_view value, int64_t now) {
  auto upsert = database_->Prepare(
      "INSERT INTO autofill (name, value, value_lower, date_created, date_last_used, count) "
      "VALUES (?, ?, ?, ?, ?, 1) ON CONFLICT (name, value) DO UPDATE SET "
      "count = count + 1, date_last_used = excluded.date_last_used");
  return upsert && upsert->BindText(0, name)
                       .BindText(1, value)
                       .BindText(2, Lower(value))
                       .BindInt64(3, now)
                       .BindInt64(4, now)
                       .Run();
}

std::vector<std::string> WebDatabase::GetFormValues(std::string_view name, std::string_view prefix,
                                                    size_t limit) {
  std::vector<std::string> values;
  auto select = database_->Prepare(
      "SELECT value FROM autofill WHERE name = ? AND substr(value_lower, 1, ?) = ? "
      "ORDER BY count DESC, date_last_used DESC LIMIT ?");
  if (!select) return values;
  const std::string lower = Lower(prefix);
  select->BindText(0, name)
      .BindInt64(1, static_cast<int64_t>(lower.size()))
      .BindText(2, lower)
      .BindInt64(3, static_cast<int64_t>(limit));
  while (select->Step()) values.push_back(select->ColumnText(0));
  return values;
}

bool WebDatabase::RemoveFormElementsAddedBetween(int64_t begin, int64_t end) {
  auto remove =
      database_->Prepare("DELETE FROM autofill WHERE date_created >= ? AND date_created < ?");
  return remove && remove->BindInt64(0, begin).BindInt64(1, end).Run() &&
         database_->ChangeCount() > 0;
}

}  // namespace halvek
