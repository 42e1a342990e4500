#include "halvek/utility/importer/firefox_cookies.h"

#include <algorithm>

#include "halvek/utility/importer/source_copy.h"
#include "platform/base/sql/database.h"
#include "platform/net/registry_controlled_domain.h"

namespace halvek {
namespace {

// From this schema on, expiry counts milliseconds, and the base domain is gone.
constexpr int kMillisecondSchema = 17;

int SchemaVersion(sql::Database& database) {
  auto select = database.Prepare("PRAGMA user_version");
  return select && select->Step() ? static_cast<int>(select->ColumnInt64(0)) : 0;
}

}  // namespace

std::optional<std::vector<ImportedCookie>> ReadFirefoxCookies(
    const std::filesystem::path& profile) {
  std::optional<SourceCopy> copy = SourceCopy::Make(profile / "cookies.sqlite");
  if (!copy) return std::nullopt;
  auto database = sql::Database::Open(copy->path(), sql::Database::Mode::kReadOnly);
  if (!database) return std::nullopt;
  const std::vector<std::string> columns = database->ColumnNames("moz_cookies");
  const bool has_base_domain = std::ranges::find(columns, "baseDomain") != columns.end();
  auto select = database->Prepare(std::string("SELECT ") + (has_base_domain ? "baseDomain" : "''") +
                                  ", name, value, host, path, expiry, isSecure, isHttpOnly "
                                  "FROM moz_cookies");
  if (!select) return std::nullopt;
  const bool in_milliseconds = SchemaVersion(*database) >= kMillisecondSchema;

  std::vector<ImportedCookie> cookies;
  while (select->Step()) {
    ImportedCookie cookie;
    const std::string host = select->ColumnText(3);
    std::string base_domain = select->ColumnText(0);
    if (base_domain.empty()) base_domain = net::GetDomainAndRegistry(host);
    if (base_domain.empty()) base_domain = host.starts_with('.') ? host.substr(1) : host;
    cookie.domain = "." + base_domain;
    cookie.name = select->ColumnText(1);
    cookie.value = select->ColumnText(2);
    cookie.host = host.starts_with('.') ? "*" + host : host;
    cookie.path = select->ColumnText(4);
    const int64_t expiry = select->ColumnInt64(5);
    cookie.expiry = in_milliseconds ? expiry / 1000 : expiry;
    cookie.secure = select->ColumnInt64(6) != 0;
    cookie.httponly = select->ColumnInt64(7) != 0;
    cookies.push_back(std::move(cookie));
  }
  if (!select->succeeded()) return std::nullopt;
  return cookies;
}

std::optional<std::vector<PasswordForm>> ReadFirefoxNeverSaveSites(
    const std::filesystem::path& profile) {
  std::optional<SourceCopy> copy = SourceCopy::Make(profile / "permissions.sqlite");
  if (!copy) return std::nullopt;
  auto database = sql::Database::Open(copy->path(), sql::Database::Mode::kReadOnly);
  if (!database) return std::nullopt;
  auto select = database->Prepare(
      "SELECT origin FROM moz_perms WHERE type='login-saving' AND permission=2 AND expireType=0");
  if (!select) return std::nullopt;
  std::vector<PasswordForm> forms;
  while (select->Step()) {
    PasswordForm form;
    form.origin = GURL(select->ColumnText(0));
    form.signon_realm = SignonRealmOf(form.origin);
    form.blacklisted_by_user = true;
    if (!form.signon_realm.empty()) forms.push_back(std::move(form));
  }
  if (!select->succeeded()) return std::nullopt;
  return forms;
}

}  // namespace halvek
