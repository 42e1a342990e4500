#include "halvek/utility/importer/firefox_cookies.h"

#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "platform/base/sql/database.h"
#include "platform/net/registry_controlled_domain.h"

namespace halvek {
namespace {

TEST(RegistryControlledDomainTest, FindsWhatOneOwnerRegistered) {
  for (const auto& [host, domain] : std::initializer_list<std::pair<const char*, const char*>>{
           {"x.a.co.uk", "a.co.uk"},
           {".a.test", "a.test"},
           {"www.example.org", "example.org"},
           {"co.uk", ""},
           {"", ""}}) {
    EXPECT_EQ(net::GetDomainAndRegistry(host), domain) << host;
  }
}

// Today's schema keeps no base domain and counts expiry in milliseconds; older ones keep both.
TEST(FirefoxCookiesTest, ReadsTodaysAndOlderSchemasWithEveryFlag) {
  const std::filesystem::path folder = *base::CreateTemporaryDirectory("halvek-test-");
  const struct {
    const char* schema;
    int64_t expiry;
  } versions[] = {
      {"PRAGMA user_version = 17; CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, "
       "originAttributes TEXT, name TEXT, value TEXT, host TEXT, path TEXT, expiry INTEGER, "
       "lastAccessed INTEGER, creationTime INTEGER, isSecure INTEGER, isHttpOnly INTEGER);"
       "INSERT INTO moz_cookies (name, value, host, path, expiry, isSecure, isHttpOnly) VALUES "
       "('n', 'v', '.x.a.test', '/', 2208988800000, 1, 1), ('h', 'w', 'b.a.test', '/p', 0, 0, 0);",
       2208988800},
      {"PRAGMA user_version = 10; CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, "
       "baseDomain TEXT, name TEXT, value TEXT, host TEXT, path TEXT, expiry INTEGER, "
       "isSecure INTEGER, isHttpOnly INTEGER);"
       "INSERT INTO moz_cookies (baseDomain, name, value, host, path, expiry, isSecure, "
       "isHttpOnly) "
       "VALUES ('a.test', 'n', 'v', '.x.a.test', '/', 2208988800, 1, 1), "
       "('a.test', 'h', 'w', 'b.a.test', '/p', 0, 0, 0);",
       2208988800},
  };
  for (const auto& [schema, expiry] : versions) {
    std::filesystem::remove(folder / "cookies.sqlite");
    ASSERT_TRUE(sql::Database::Open(folder / "cookies.sqlite")->Execute(schema));
    const auto cookies = ReadFirefoxCookies(folder);
    ASSERT_TRUE(cookies);
    ASSERT_EQ(cookies->size(), 2u);
    const ImportedCookie& domain = (*cookies)[0];
    EXPECT_EQ(domain.domain, ".a.test");
    EXPECT_EQ(domain.host, "*.x.a.test");
    EXPECT_EQ(domain.expiry, expiry);
    EXPECT_TRUE(domain.secure && domain.httponly);
    const ImportedCookie& host = (*cookies)[1];
    EXPECT_EQ(host.domain, ".a.test");
    EXPECT_EQ(host.host, "b.a.test");
    EXPECT_EQ(host.path, "/p");
    EXPECT_EQ(host.expiry, 0);
  }
  base::WriteFileAtomically(folder / "cookies.sqlite", "SQLite format 3");
  EXPECT_EQ(ReadFirefoxCookies(folder), std::nullopt);
  base::RemoveTree(folder);
}

}  // namespace
}  // namespace halvek

namespace halvek {
namespace {

TEST(FirefoxCookiesTest, ReadsTheSitesNeverToSaveLoginsFor) {
  const std::filesystem::path folder = *base::CreateTemporaryDirectory("halvek-test-");
  ASSERT_TRUE(
      sql::Database::Open(folder / "permissions.sqlite")
          ->Execute("CREATE TABLE moz_perms (id INTEGER PRIMARY KEY, origin TEXT, type TEXT, "
                    "permission INTEGER, expireType INTEGER, expireTime INTEGER);"
                    "INSERT INTO moz_perms (origin, type, permission, expireType) VALUES "
                    "('https://never.test:8443', 'login-saving', 2, 0), "
                    "('https://allowed.test', 'login-saving', 1, 0), "
                    "('https://for-now.test', 'login-saving', 2, 1), "
                    "('https://other.test', 'geo', 2, 0);"));
  const auto forms = ReadFirefoxNeverSaveSites(folder);
  ASSERT_TRUE(forms);
  ASSERT_EQ(forms->size(), 1u);
  EXPECT_EQ((*forms)[0].signon_realm, "https://never.test:8443/");
  EXPECT_TRUE((*forms)[0].blacklisted_by_user);
  EXPECT_EQ(ReadFirefoxNeverSaveSites(folder / "missing"), std::nullopt);
  base::RemoveTree(folder);
}

}  // namespace
}  // namespace halvek
