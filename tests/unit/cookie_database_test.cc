#include "platform/net/cookie_database.h"

#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "platform/base/sql/database.h"

namespace net {
namespace {

constexpr double kNow = 1'700'000'000;

// Stands in for the key: reversible, and nothing like the plain text.
std::string Seal(std::string_view plain) {
  return "sealed:" + std::string(plain.rbegin(), plain.rend());
}
std::optional<std::string> Unseal(std::string_view sealed) {
  if (!sealed.starts_with("sealed:")) return std::nullopt;
  sealed.remove_prefix(7);
  return std::string(sealed.rbegin(), sealed.rend());
}

class CookieDatabaseTest : public testing::Test {
 protected:
  std::unique_ptr<CookieDatabase> Open() { return CookieDatabase::Open(path_, Seal, Unseal); }
  std::string Contents() const { return base::ReadFile(path_, 1 << 20).contents.value_or(""); }

  const std::filesystem::path folder_ = *base::CreateTemporaryDirectory("halvek-test-");
  const std::filesystem::path path_ = folder_ / "Cookies";
};

StoredCookie Lasting(std::string name, std::string value, double expiry = kNow + 3600) {
  return {.cookie = {.name = std::move(name),
                     .value = std::move(value),
                     .domain = "a.test",
                     .path = "/",
                     .expiry = expiry}};
}

void ExpectSame(const StoredCookie& a, const StoredCookie& b) {
  const auto fields = [](const StoredCookie& s) {
    const Cookie& c = s.cookie;
    return std::tuple(c.name, c.value, c.domain, c.path, c.secure, c.http_only, c.expiry,
                      s.same_site, s.priority, s.source_scheme, s.source_port, s.same_party);
  };
  EXPECT_EQ(fields(a), fields(b)) << a.cookie.name;
}

TEST_F(CookieDatabaseTest, KeepsEveryAttributeAndNoValueInClear) {
  StoredCookie full{.cookie = {.name = "full",
                               .value = "plain-value",
                               .domain = ".a.test",
                               .path = "/x",
                               .secure = true,
                               .http_only = true,
                               .expiry = kNow + 86400.5},
                    .same_site = CookieSameSite::kStrict,
                    .priority = CookiePriority::kHigh,
                    .source_scheme = CookieSourceScheme::kSecure,
                    .source_port = 8443,
                    .same_party = true};
  StoredCookie lax = Lasting("lax", "other-value");
  lax.same_site = CookieSameSite::kLax;
  StoredCookie session = Lasting("session", "session-value");
  session.cookie.expiry.reset();
  const std::vector<StoredCookie> cookies{full, lax, session, Lasting("old", "x", kNow - 1)};
  ASSERT_TRUE(Open()->ReplaceAll(cookies, kNow));

  const std::vector<StoredCookie> read = Open()->ReadAll(kNow);
  ASSERT_EQ(read.size(), 2u);
  ExpectSame(read[0], full);
  EXPECT_NEAR(*read[0].cookie.expiry, kNow + 86400.5, 1e-6);
  ExpectSame(read[1], lax);
  for (const char* plain : {"plain-value", "other-value", "session"})
    EXPECT_EQ(Contents().find(plain), std::string::npos) << plain;
}

TEST_F(CookieDatabaseTest, KeepsTheOrderOfCookiesThatStay) {
  auto database = Open();
  ASSERT_TRUE(database->ReplaceAll(std::vector{Lasting("b", "1"), Lasting("a", "1")}, kNow));
  // A rewrite later keeps the first ones' places ahead of a newcomer, in whatever order given.
  ASSERT_TRUE(database->ReplaceAll(
      std::vector{Lasting("new", "1"), Lasting("a", "2"), Lasting("b", "2")}, kNow + 10));
  std::vector<std::string> names;
  for (const StoredCookie& stored : database->ReadAll(kNow)) names.push_back(stored.cookie.name);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "new"}));
}

// As the engine writes it, session cookies included, with its values in clear.
constexpr std::string_view kEngineFile = R"(
CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
INSERT INTO meta VALUES('version', '17');
CREATE TABLE cookies(creation_utc INTEGER NOT NULL,host_key TEXT NOT NULL,
  top_frame_site_key TEXT NOT NULL,name TEXT NOT NULL,value TEXT NOT NULL,
  encrypted_value BLOB NOT NULL,path TEXT NOT NULL,expires_utc INTEGER NOT NULL,
  is_secure INTEGER NOT NULL,is_httponly INTEGER NOT NULL,last_access_utc INTEGER NOT NULL,
  has_expires INTEGER NOT NULL,is_persistent INTEGER NOT NULL,priority INTEGER NOT NULL,
  samesite INTEGER NOT NULL,source_scheme INTEGER NOT NULL,source_port INTEGER NOT NULL,
  is_same_party INTEGER NOT NULL);
INSERT INTO cookies VALUES
  (2, 'a.test', '', 'kept', 'clear-1', '', '/', 13444473600000000, 1, 1, 2, 1, 1, 2, 2, 2, 443, 0),
  (1, '.a.test', '', 'first', 'clear-2', '', '/', 13444473600000000, 0, 0, 1, 1, 1, 1, -1, 1, 80, 0),
  (3, 'a.test', '', 'session', 'clear-3', '', '/', 0, 0, 0, 3, 0, 0, 1, -1, 1, 80, 0),
  (4, 'a.test', '', 'expired', 'clear-4', '', '/', 13000000000000000, 0, 0, 4, 1, 1, 1, -1, 1, 80, 0),
  (5, 'a.test', '', 'bad;name', 'clear-5', '', '/', 13444473600000000, 0, 0, 5, 1, 1, 1, -1, 1, 80, 0),
  (6, 'a.test', 'https://b.test', 'partitioned', 'clear-6', '', '/', 13444473600000000, 1, 0, 6, 1, 1, 1, 0, 2, 443, 0);
)";

TEST_F(CookieDatabaseTest, TakesOverTheEnginesFileOnce) {
  ASSERT_TRUE(sql::Database::Open(path_)->Execute(kEngineFile));
  base::WriteFileAtomically(folder_ / "Cookies-journal", "clear-1");

  auto database = Open();
  ASSERT_TRUE(database);
  for (const char* plain : {"clear-1", "clear-2", "clear-3", "clear-4"})
    EXPECT_EQ(Contents().find(plain), std::string::npos) << plain;
  EXPECT_FALSE(base::PathExists(folder_ / "Cookies-journal"));
  EXPECT_FALSE(base::PathExists(folder_ / "Cookies.sealing"));

  const std::vector<StoredCookie> read = database->ReadAll(kNow);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].cookie.name, "first");
  EXPECT_EQ(read[0].cookie.domain, ".a.test");
  EXPECT_EQ(read[0].same_site, CookieSameSite::kUnspecified);
  StoredCookie kept{.cookie = {.name = "kept",
                               .value = "clear-1",
                               .domain = "a.test",
                               .path = "/",
                               .secure = true,
                               .http_only = true,
                               .expiry = 1'800'000'000},
                    .same_site = CookieSameSite::kStrict,
                    .priority = CookiePriority::kHigh,
                    .source_scheme = CookieSourceScheme::kSecure,
                    .source_port = 443};
  ExpectSame(read[1], kept);
  database.reset();
  EXPECT_EQ(Open()->ReadAll(kNow).size(), 2u);
}

TEST_F(CookieDatabaseTest, ReadsWhatItCanOfDamagedOrOlderFiles) {
  // An older layout, a value sealed by another key, and numbers out of range.
  ASSERT_TRUE(sql::Database::Open(path_)->Execute(
      "CREATE TABLE cookies(creation_utc INTEGER, host_key TEXT, name TEXT, value TEXT,"
      " encrypted_value BLOB, path TEXT, expires_utc INTEGER, is_secure INTEGER,"
      " is_httponly INTEGER, samesite INTEGER);"
      "INSERT INTO cookies VALUES (1, 'a.test', 'odd', '', CAST('sealed:1v' AS BLOB), '/',"
      " 13444473600000000, 0, 0, 7), (2, 'a.test', 'foreign', '', CAST('v10xyz' AS BLOB), '/',"
      " 13444473600000000, 0, 0, 1), (3, '', 'nohost', '', CAST('sealed:1' AS BLOB), '/',"
      " 13444473600000000, 0, 0, 1);"));
  {
    auto database = Open();
    std::vector<StoredCookie> read = database->ReadAll(kNow);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].cookie.value, "v1");
    EXPECT_EQ(read[0].same_site, CookieSameSite::kUnspecified);
    read.push_back(Lasting("added", "2"));
    EXPECT_TRUE(database->ReplaceAll(read, kNow));
    EXPECT_EQ(database->ReadAll(kNow).size(), 2u);
  }

  for (const auto& [junk, aside] :
       {std::pair("not a database at all", "Cookies.bad"), std::pair("", "Cookies.2.bad")}) {
    base::WriteFileAtomically(path_, junk);
    auto database = Open();
    ASSERT_TRUE(database) << junk;
    EXPECT_TRUE(database->ReadAll(kNow).empty());
    EXPECT_TRUE(database->ReplaceAll(std::vector{Lasting("new", "1")}, kNow));
    EXPECT_EQ(base::ReadFile(folder_ / aside, 100).contents, std::string(junk));
  }
  std::filesystem::remove(path_);
  std::filesystem::create_directory(path_);
  EXPECT_FALSE(Open());
}

}  // namespace
}  // namespace net
