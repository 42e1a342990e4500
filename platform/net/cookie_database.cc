#include "platform/net/cookie_database.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/base/logging.h"
#include "platform/base/sql/database.h"
#include "platform/base/strings.h"

namespace net {
namespace {

// The engine counts microseconds from 1601, as Windows does.
constexpr double kSecondsFrom1601To1970 = 11644473600;
constexpr double kLatestExpiry = 253402300799;  // The end of the year 9999.
constexpr size_t kMaxCookieSize = 4096;
constexpr size_t kMaxDomainSize = 255;

constexpr std::string_view kSchema = R"(
CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
INSERT INTO meta VALUES('mmap_status', '-1'), ('version', '17'), ('last_compatible_version', '17');
CREATE TABLE cookies(creation_utc INTEGER NOT NULL,host_key TEXT NOT NULL,
  top_frame_site_key TEXT NOT NULL,name TEXT NOT NULL,value TEXT NOT NULL,
  encrypted_value BLOB NOT NULL,path TEXT NOT NULL,expires_utc INTEGER NOT NULL,
  is_secure INTEGER NOT NULL,is_httponly INTEGER NOT NULL,last_access_utc INTEGER NOT NULL,
  has_expires INTEGER NOT NULL,is_persistent INTEGER NOT NULL,priority INTEGER NOT NULL,
  samesite INTEGER NOT NULL,source_scheme INTEGER NOT NULL,source_port INTEGER NOT NULL,
  is_same_party INTEGER NOT NULL);
CREATE UNIQUE INDEX cookies_unique_index ON cookies(host_key, top_frame_site_key, name, path);
)";

// Older layouts of the engine lack some columns; these stand in for them.
constexpr std::pair<std::string_view, std::string_view> kColumns[] = {
    {"creation_utc", "0"},
    {"host_key", ""},
    {"name", ""},
    {"value", ""},
    {"encrypted_value", ""},
    {"path", ""},
    {"expires_utc", ""},
    {"is_secure", ""},
    {"is_httponly", ""},
    {"is_persistent", "1"},
    {"samesite", "-1"},
    {"priority", "1"},
    {"source_scheme", "0"},
    {"source_port", "-1"},
    {"is_same_party", "0"},
    {"top_frame_site_key", "''"},
};

int64_t ToEngineTime(double seconds) {
  return std::llround((std::clamp(seconds, 0.0, kLatestExpiry) + kSecondsFrom1601To1970) * 1e6);
}

double FromEngineTime(int64_t microseconds) {
  return static_cast<double>(microseconds) / 1e6 - kSecondsFrom1601To1970;
}

double Now() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool IsCookieText(std::string_view text) {
  return std::ranges::none_of(text, [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// What the engine would refuse to restore, and would fail a whole batch for.
bool IsStorable(const Cookie& cookie) {
  const std::string_view host =
      std::string_view(cookie.domain).substr(cookie.domain.starts_with('.'));
  return !host.empty() && cookie.domain.size() <= kMaxDomainSize &&
         cookie.name.size() + cookie.value.size() <= kMaxCookieSize &&
         cookie.path.starts_with('/') && cookie.path.size() <= kMaxCookieSize &&
         IsCookieText(cookie.name) && IsCookieText(cookie.value) && IsCookieText(cookie.path) &&
         cookie.name.find(';') == std::string::npos &&
         cookie.value.find(';') == std::string::npos &&
         std::ranges::all_of(host, [](unsigned char c) {
           return std::isalnum(c) || std::string_view(".-_[]:").find(c) != std::string_view::npos;
         });
}

template <typename Enum>
Enum EnumFrom(int64_t number, Enum low, Enum high, Enum fallback) {
  if (number < static_cast<int>(low) || number > static_cast<int>(high)) return fallback;
  return static_cast<Enum>(number);
}

// Those that have no stand-in, or all of them.
bool HasColumns(sql::Database& database, bool all) {
  const std::vector<std::string> names = database.ColumnNames("cookies");
  return std::ranges::all_of(kColumns, [&](const auto& column) {
    return (!all && !column.second.empty()) ||
           std::ranges::find(names, column.first) != names.end();
  });
}

// Lasting, unexpired and unpartitioned ones, oldest first.
std::vector<StoredCookie> ReadRows(sql::Database& database, const CookieDatabase::Unseal& unseal,
                                   double now) {
  const std::vector<std::string> names = database.ColumnNames("cookies");
  std::vector<std::string> selected;
  for (const auto& [name, fallback] : kColumns) {
    const bool present = std::ranges::find(names, name) != names.end();
    selected.push_back(present ? std::string(name) : std::string(fallback));
  }
  auto statement = database.Prepare("SELECT " + base::Join(selected, ",") + " FROM cookies WHERE " +
                                    selected[9] + " != 0 AND " + selected[15] + " = '' AND " +
                                    selected[6] + " > ? ORDER BY " + selected[0] + " LIMIT ?");
  std::vector<StoredCookie> cookies;
  if (!statement) return cookies;
  statement->BindInt64(0, ToEngineTime(now)).BindInt64(1, CookieDatabase::kMaxCookies);
  while (statement->Step()) {
    const auto text = [&](int column) { return statement->ColumnText(column); };
    const auto number = [&](int column) { return statement->ColumnInt64(column); };
    std::string value = text(3);
    if (const std::string sealed = statement->ColumnBlob(4); !sealed.empty()) {
      auto plain = unseal(sealed);
      if (!plain) continue;
      value = std::move(*plain);
    }
    StoredCookie stored{
        .cookie = {.name = text(2),
                   .value = std::move(value),
                   .domain = text(1),
                   .path = text(5),
                   .secure = number(7) != 0,
                   .http_only = number(8) != 0,
                   .expiry = FromEngineTime(number(6))},
        .same_site = EnumFrom(number(10), CookieSameSite::kUnspecified, CookieSameSite::kStrict,
                              CookieSameSite::kUnspecified),
        .priority = EnumFrom(number(11), CookiePriority::kLow, CookiePriority::kHigh,
                             CookiePriority::kMedium),
        .source_scheme = EnumFrom(number(12), CookieSourceScheme::kUnset,
                                  CookieSourceScheme::kSecure, CookieSourceScheme::kUnset),
        .source_port = static_cast<int>(std::clamp<int64_t>(number(13), -1, 65535)),
        .same_party = number(14) != 0};
    if (IsStorable(stored.cookie)) cookies.push_back(std::move(stored));
  }
  return cookies;
}

bool InsertRows(sql::Database& database, std::span<const StoredCookie> cookies,
                const CookieDatabase::Seal& seal,
                const std::map<std::tuple<std::string, std::string, std::string>, int64_t>& known,
                double now) {
  auto insert = database.Prepare(
      "INSERT OR REPLACE INTO cookies VALUES(?,?,'',?,'',?,?,?,?,?,?,1,1,?,?,?,?,?)");
  if (!insert) return false;
  int64_t next_creation = ToEngineTime(now);
  for (const StoredCookie& stored : cookies) {
    const Cookie& cookie = stored.cookie;
    if (!cookie.expiry || !IsStorable(cookie)) continue;
    const auto found = known.find({cookie.domain, cookie.name, cookie.path});
    const int64_t creation = found != known.end() ? found->second : next_creation++;
    insert->Reset();
    insert->BindInt64(0, creation)
        .BindText(1, cookie.domain)
        .BindText(2, cookie.name)
        .BindBlob(3, seal(cookie.value))
        .BindText(4, cookie.path)
        .BindInt64(5, ToEngineTime(*cookie.expiry))
        .BindInt64(6, cookie.secure)
        .BindInt64(7, cookie.http_only)
        .BindInt64(8, creation)
        .BindInt64(9, static_cast<int>(stored.priority))
        .BindInt64(10, static_cast<int>(stored.same_site))
        .BindInt64(11, static_cast<int>(stored.source_scheme))
        .BindInt64(12, stored.source_port)
        .BindInt64(13, stored.same_party);
    if (!insert->Run()) return false;
  }
  return true;
}

// Keeps a file aside as JsonPrefStore does, beside those kept before.
bool SetAside(const std::filesystem::path& path) {
  std::filesystem::path aside = path.string() + ".bad";
  for (int number = 2; std::filesystem::exists(std::filesystem::symlink_status(aside)); ++number)
    aside = path.string() + "." + std::to_string(number) + ".bad";
  std::error_code error;
  std::filesystem::rename(path, aside, error);
  if (error) return false;
  std::filesystem::remove(path.string() + "-journal", error);
  return true;
}

// Null for a file that is too large, of another kind, or no database.
std::unique_ptr<sql::Database> OpenExisting(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (!std::filesystem::is_regular_file(status)) return nullptr;
  if (std::filesystem::file_size(path, error) > CookieDatabase::kMaxFileSize || error)
    return nullptr;
  auto database = sql::Database::Open(path);
  if (!database || !database->DoesTableExist("cookies") || !HasColumns(*database, false)) {
    return nullptr;
  }
  return database;
}

// A damaged file may still be read in part, but would fail the next write.
bool IsIntact(sql::Database& database) {
  auto statement = database.Prepare("PRAGMA quick_check");
  return statement && statement->Step() && statement->ColumnText(0) == "ok";
}

bool HasValuesInClear(sql::Database& database) {
  auto statement = database.Prepare("SELECT 1 FROM cookies WHERE value != '' LIMIT 1");
  return statement && statement->Step();
}

// Writes the cookies of an engine's file, of an older layout or of a damaged one, sealed, into a
// new file in its place. Whatever fails, the old file is gone afterwards, so that no value stays in
// clear.
void TakeOver(const std::filesystem::path& path, std::unique_ptr<sql::Database> plain,
              const CookieDatabase::Seal& seal, const CookieDatabase::Unseal& unseal) {
  const double now = Now();
  // The engine seals nothing here; what it might have sealed with a key of its own is lost.
  const std::vector<StoredCookie> cookies = ReadRows(*plain, unseal, now);
  plain.reset();
  std::filesystem::path staging = path;
  staging += ".sealing";
  std::error_code error;
  std::filesystem::remove(staging, error);
  bool written = false;
  if (auto sealed = sql::Database::Open(staging)) {
    written = sealed->Execute(kSchema) && sealed->BeginTransaction() &&
              InsertRows(*sealed, cookies, seal, {}, now) && sealed->CommitTransaction();
  }
  if (written) std::filesystem::rename(staging, path, error);
  if (!written || error) {
    LOG(ERROR) << "Could not seal the cookies of " << path << "; they are dropped";
    std::filesystem::remove(staging, error);
    std::filesystem::remove(path, error);
  }
  std::filesystem::path journal = path;
  std::filesystem::remove(journal += "-journal", error);
}

}  // namespace

std::unique_ptr<CookieDatabase> CookieDatabase::Open(const std::filesystem::path& path, Seal seal,
                                                     Unseal unseal) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return nullptr;
  if (std::filesystem::exists(status)) {
    auto existing = OpenExisting(path);
    if (!existing) {
      LOG(ERROR) << path << " holds no cookies that can be read; it is kept aside";
      if (!SetAside(path)) return nullptr;
    } else if (HasValuesInClear(*existing) || !HasColumns(*existing, true) ||
               !IsIntact(*existing)) {
      TakeOver(path, std::move(existing), seal, unseal);
    } else {
      return std::unique_ptr<CookieDatabase>(
          new CookieDatabase(std::move(existing), std::move(seal), std::move(unseal)));
    }
  }
  auto database = OpenExisting(path);
  if (!database) {
    std::filesystem::remove(path, error);
    database = sql::Database::Open(path);
    if (!database || !database->Execute(kSchema)) return nullptr;
  }
  return std::unique_ptr<CookieDatabase>(
      new CookieDatabase(std::move(database), std::move(seal), std::move(unseal)));
}

CookieDatabase::CookieDatabase(std::unique_ptr<sql::Database> database, Seal seal, Unseal unseal)
    : database_(std::move(database)), seal_(std::move(seal)), unseal_(std::move(unseal)) {}

CookieDatabase::~CookieDatabase() = default;

std::vector<StoredCookie> CookieDatabase::ReadAll(double now) {
  return ReadRows(*database_, unseal_, now);
}

bool CookieDatabase::ReplaceAll(std::span<const StoredCookie> cookies, double now) {
  std::map<std::tuple<std::string, std::string, std::string>, int64_t> known;
  if (!database_->BeginTransaction()) return false;
  if (auto rows = database_->Prepare("SELECT host_key, name, path, creation_utc FROM cookies")) {
    while (rows->Step()) {
      known[{rows->ColumnText(0), rows->ColumnText(1), rows->ColumnText(2)}] = rows->ColumnInt64(3);
    }
  }
  if (!database_->Execute("DELETE FROM cookies") ||
      !InsertRows(*database_, cookies, seal_, known, now) || !database_->CommitTransaction()) {
    LOG(ERROR) << "Could not write cookies: " << database_->last_error();
    database_->RollbackTransaction();
    return false;
  }
  return true;
}

}  // namespace net
