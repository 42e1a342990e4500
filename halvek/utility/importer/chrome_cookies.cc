#include "halvek/utility/importer/chrome_cookies.h"

#include <algorithm>

#include "halvek/utility/importer/source_copy.h"
#include "platform/base/crypto.h"
#include "platform/base/files.h"
#include "platform/base/sql/database.h"

namespace halvek {
namespace {

constexpr std::string_view kSalt = "saltysalt";
constexpr size_t kKeySize = 16;
constexpr int kHostHashVersion = 24;
// Between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDeltaMicroseconds = 11644473600000000;

const std::string& Iv() {
  static const std::string iv(16, ' ');
  return iv;
}

int MetaVersion(sql::Database& database) {
  auto select = database.Prepare("SELECT value FROM meta WHERE key = 'version'");
  return select && select->Step() ? static_cast<int>(select->ColumnInt64(0)) : 0;
}

}  // namespace

ChromeValueDecryptor::ChromeValueDecryptor(std::optional<std::string> keyring_secret)
    : v10_key_(base::Pbkdf2HmacSha1("peanuts", kSalt, 1, kKeySize)) {
  if (keyring_secret) v11_key_ = base::Pbkdf2HmacSha1(*keyring_secret, kSalt, 1, kKeySize);
}

std::optional<std::string> ChromeValueDecryptor::Decrypt(std::string_view sealed,
                                                         std::string_view host_key,
                                                         bool has_host_hash) const {
  const std::string* key = nullptr;
  if (sealed.starts_with("v10"))
    key = &v10_key_;
  else if (sealed.starts_with("v11") && v11_key_)
    key = &*v11_key_;
  if (!key) return std::nullopt;
  std::optional<std::string> plain = base::Aes128CbcDecrypt(*key, Iv(), sealed.substr(3));
  if (!plain || !has_host_hash) return plain;
  const std::string hash = base::Sha256(host_key);
  if (!plain->starts_with(hash)) return std::nullopt;
  return plain->substr(hash.size());
}

int64_t ChromeTimeToUnixSeconds(int64_t time) {
  if (time == 0) return 0;
  return (time - kEpochDeltaMicroseconds) * 10 / 10000000;
}

std::optional<std::vector<ImportedCookie>> ReadChromeCookies(
    const std::filesystem::path& profile, const ChromeValueDecryptor& decryptor) {
  std::filesystem::path source = profile / "Network" / "Cookies";
  if (!base::PathExists(source)) source = profile / "Cookies";
  std::optional<SourceCopy> copy = SourceCopy::Make(source);
  if (!copy) return std::nullopt;
  auto database = sql::Database::Open(copy->path(), sql::Database::Mode::kReadOnly);
  if (!database) return std::nullopt;

  // Newer versions name the flags with "is_".
  const std::vector<std::string> columns = database->ColumnNames("cookies");
  const auto has = [&](std::string_view name) {
    return std::ranges::find(columns, name) != columns.end();
  };
  const std::string secure = has("is_secure") ? "is_secure" : "secure";
  const std::string httponly = has("is_httponly") ? "is_httponly" : "httponly";
  for (const std::string_view required : {"host_key", "name", "value", "path", "expires_utc"}) {
    if (!has(required)) return std::nullopt;
  }
  if (!has(secure) || !has(httponly)) return std::nullopt;
  const std::string encrypted = has("encrypted_value") ? "encrypted_value" : "''";
  auto select = database->Prepare("SELECT host_key, name, value, path, expires_utc, " + secure +
                                  ", " + httponly + ", " + encrypted + " FROM cookies");
  if (!select) return std::nullopt;
  const bool has_host_hash = MetaVersion(*database) >= kHostHashVersion;

  std::vector<ImportedCookie> cookies;
  while (select->Step()) {
    ImportedCookie cookie;
    cookie.domain = select->ColumnText(0);
    if (cookie.domain.empty()) continue;
    cookie.name = select->ColumnText(1);
    cookie.host = cookie.domain.starts_with('.') ? "*" + cookie.domain : cookie.domain;
    cookie.path = select->ColumnText(3);
    cookie.expiry = ChromeTimeToUnixSeconds(select->ColumnInt64(4));
    cookie.secure = select->ColumnInt64(5) != 0;
    cookie.httponly = select->ColumnInt64(6) != 0;
    if (cookie.secure && cookie.httponly) continue;
    const std::string sealed = select->ColumnBlob(7);
    if (sealed.empty()) {
      cookie.value = select->ColumnText(2);
    } else {
      std::optional<std::string> value = decryptor.Decrypt(sealed, cookie.domain, has_host_hash);
      if (!value) continue;
      cookie.value = std::move(*value);
    }
    cookies.push_back(std::move(cookie));
  }
  if (!select->succeeded()) return std::nullopt;
  return cookies;
}

}  // namespace halvek
