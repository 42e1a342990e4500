#include "halvek/utility/importer/chrome_profile.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "halvek/utility/importer/chrome_cookies.h"
#include "platform/base/crypto.h"
#include "platform/base/files.h"
#include "platform/base/sql/database.h"

namespace halvek {
namespace {

// Seals as the Chromium family does on Linux.
std::string Seal(std::string_view version, std::string_view secret, std::string plain) {
  const std::string key = base::Pbkdf2HmacSha1(secret, "saltysalt", 1, 16);
  const std::string iv(16, ' ');
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  std::string sealed(plain.size() + 16, '\0');
  int length = 0, final_length = 0;
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  EVP_EncryptInit_ex(context, EVP_aes_128_cbc(), nullptr,
                     reinterpret_cast<const unsigned char*>(key.data()),
                     reinterpret_cast<const unsigned char*>(iv.data()));
  EVP_EncryptUpdate(context, out, &length, reinterpret_cast<const unsigned char*>(plain.data()),
                    static_cast<int>(plain.size()));
  EVP_EncryptFinal_ex(context, out + length, &final_length);
  EVP_CIPHER_CTX_free(context);
  sealed.resize(length + final_length);
  return std::string(version) + sealed;
}

constexpr int64_t kYear2030 = 1893456000;
constexpr int64_t kYear2040 = 2208988800;  // Past 2038, in a signed 32-bit count.
int64_t ChromeTime(int64_t unix_seconds) { return (unix_seconds + 11644473600) * 1000000 + 123; }

class ChromeProfileTest : public testing::Test {
 protected:
  ~ChromeProfileTest() override { base::RemoveTree(folder_); }

  const std::filesystem::path folder_ = *base::CreateTemporaryDirectory("halvek-test-");
};

// Today's profiles: "Network/Cookies", flags named with "is_", and the host's hash before each
// value from meta version 24 on.
TEST_F(ChromeProfileTest, ReadsTodaysProfilesAndLeavesTheSourceAlone) {
  std::filesystem::create_directories(folder_ / "Network");
  const std::filesystem::path path = folder_ / "Network" / "Cookies";
  {
    auto database = sql::Database::Open(path);
    ASSERT_TRUE(database->Execute(
        "CREATE TABLE meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);"
        "INSERT INTO meta VALUES ('version', '24');"
        "CREATE TABLE cookies (creation_utc INTEGER, host_key TEXT, top_frame_site_key TEXT, "
        "name TEXT, value TEXT, encrypted_value BLOB, path TEXT, expires_utc INTEGER, "
        "is_secure INTEGER, is_httponly INTEGER, last_access_utc INTEGER);"));
    auto insert = database->Prepare(
        "INSERT INTO cookies (host_key, name, value, encrypted_value, path, expires_utc, "
        "is_secure, is_httponly) VALUES (?, ?, '', ?, '/', ?, ?, ?)");
    const auto add = [&](std::string host, std::string name, std::string sealed, int64_t expiry,
                         bool secure, bool httponly) {
      insert->Reset();
      ASSERT_TRUE(insert->BindText(0, host)
                      .BindText(1, name)
                      .BindBlob(2, sealed)
                      .BindInt64(3, expiry)
                      .BindInt64(4, secure)
                      .BindInt64(5, httponly)
                      .Run());
    };
    add(".a.test", "v10", Seal("v10", "peanuts", base::Sha256(".a.test") + "ten"),
        ChromeTime(kYear2030), false, true);
    add("b.test", "v11", Seal("v11", "keyring secret", base::Sha256("b.test") + "eleven"),
        ChromeTime(kYear2040), true, false);
    add("c.test", "both", Seal("v10", "peanuts", base::Sha256("c.test") + "x"), 0, true, true);
    // Sealed for another host, with another key, or cut short: left out.
    add("d.test", "moved", Seal("v10", "peanuts", base::Sha256("e.test") + "x"), 0, false, false);
    add("d.test", "other key", Seal("v11", "wrong", base::Sha256("d.test") + "x"), 0, false, false);
    add("d.test", "cut", Seal("v10", "peanuts", base::Sha256("d.test") + "x").substr(0, 10), 0,
        false, false);
    add("", "no host", "", 0, false, false);
  }
  const std::string before = base::ReadFile(path, 1 << 20).contents.value();

  const auto cookies = ReadChromeCookies(folder_, ChromeValueDecryptor("keyring secret"));
  ASSERT_TRUE(cookies);
  ASSERT_EQ(cookies->size(), 2u);
  const ImportedCookie& ten = (*cookies)[0];
  EXPECT_EQ(ten.domain, ".a.test");
  EXPECT_EQ(ten.host, "*.a.test");
  EXPECT_EQ(ten.value, "ten");
  EXPECT_EQ(ten.expiry, kYear2030);
  EXPECT_TRUE(ten.httponly);
  const ImportedCookie& eleven = (*cookies)[1];
  EXPECT_EQ(eleven.host, "b.test");
  EXPECT_EQ(eleven.value, "eleven");
  EXPECT_EQ(eleven.expiry, kYear2040);
  EXPECT_TRUE(eleven.secure);

  // Without the keyring's secret "v11" does not open.
  EXPECT_EQ(ReadChromeCookies(folder_, ChromeValueDecryptor(std::nullopt))->size(), 1u);
  EXPECT_EQ(base::ReadFile(path, 1 << 20).contents.value(), before);
}

// Older profiles: "Cookies" beside the others, plain values, flags without "is_".
TEST_F(ChromeProfileTest, ReadsOlderProfilesAndRefusesWhatIsNoCookieFile) {
  const std::filesystem::path path = folder_ / "Cookies";
  {
    auto database = sql::Database::Open(path);
    ASSERT_TRUE(database->Execute(
        "CREATE TABLE cookies (host_key TEXT, name TEXT, value TEXT, path TEXT, "
        "expires_utc INTEGER, secure INTEGER, httponly INTEGER, encrypted_value BLOB);"
        "INSERT INTO cookies VALUES ('old.test', 'plain', 'p', '/x', 0, 0, 0, X'');"));
  }
  const auto cookies = ReadChromeCookies(folder_, ChromeValueDecryptor(std::nullopt));
  ASSERT_EQ(cookies->size(), 1u);
  EXPECT_EQ((*cookies)[0].value, "p");
  EXPECT_EQ((*cookies)[0].path, "/x");
  EXPECT_EQ((*cookies)[0].expiry, 0);

  // A damaged file is not an empty success.
  const std::string bytes = base::ReadFile(path, 1 << 20).contents.value();
  base::WriteFileAtomically(path, bytes.substr(0, bytes.size() / 2));
  EXPECT_EQ(ReadChromeCookies(folder_, ChromeValueDecryptor(std::nullopt)), std::nullopt);
  base::WriteFileAtomically(path, "not a database");
  EXPECT_EQ(ReadChromeCookies(folder_, ChromeValueDecryptor(std::nullopt)), std::nullopt);
  std::filesystem::remove(path);
  std::filesystem::create_symlink("/dev/zero", path);
  EXPECT_EQ(ReadChromeCookies(folder_, ChromeValueDecryptor(std::nullopt)), std::nullopt);
  EXPECT_EQ(ReadChromeCookies(folder_ / "missing", ChromeValueDecryptor(std::nullopt)),
            std::nullopt);
}

}  // namespace
}  // namespace halvek

namespace halvek {
namespace {

TEST_F(ChromeProfileTest, ReadsBookmarksDepthFirstWithTheirFolders) {
  base::WriteFileAtomically(folder_ / "Bookmarks", R"({"roots": {
    "bookmark_bar": {"name": "B", "children": [
      {"type": "folder", "name": "F", "date_added": "13253932800000000", "children": [
        {"type": "url", "name": "link", "url": "https://a.test/", "date_added": "x"}]},
      {"type": "separator", "name": "S", "children": [{"type": "url", "url": "https://b.test/"}]},
      7]},
    "other": {"name": "O", "children": [{"type": "url", "name": "o", "url": "https://o.test/"}]}
  }})");
  const auto bookmarks = ReadChromeBookmarks(folder_);
  ASSERT_TRUE(bookmarks);
  const auto summary = [](const ImportedBookmark& b) {
    return std::tuple(b.in_toolbar, b.is_folder, b.url.possibly_invalid_spec(), b.path, b.title);
  };
  using Path = std::vector<std::string>;
  const std::vector<std::tuple<bool, bool, std::string, Path, std::string>> expected = {
      {true, true, "", Path{"B"}, "F"},
      {false, false, "https://a.test/", Path{"B", "F"}, "link"},
      {false, false, "https://o.test/", Path{"O"}, "o"},
  };
  ASSERT_EQ(bookmarks->size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(summary((*bookmarks)[i]), expected[i]) << i;
  EXPECT_EQ((*bookmarks)[0].creation_time, 1609459200);
  EXPECT_EQ((*bookmarks)[1].creation_time, 0);

  // A hostile or damaged file gives nothing, and ends nothing.
  std::string deep = R"({"roots": {"bookmark_bar": )";
  for (int i = 0; i < 5000; ++i) deep += R"({"type": "folder", "children": [)";
  for (const std::string& bad : {std::string("[1, 2]"), std::string("{\"roots\": "), deep}) {
    base::WriteFileAtomically(folder_ / "Bookmarks", bad);
    const auto read = ReadChromeBookmarks(folder_);
    EXPECT_TRUE(!read || read->empty()) << bad.substr(0, 20);
  }
}

TEST_F(ChromeProfileTest, ReadsTheVisibleHistory) {
  {
    auto database = sql::Database::Open(folder_ / "History");
    ASSERT_TRUE(database->Execute(
        "CREATE TABLE urls (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, "
        "visit_count INTEGER, typed_count INTEGER, last_visit_time INTEGER, hidden INTEGER);"
        "INSERT INTO urls VALUES (1, 'https://a.test/', 'A', 3, 1, 13253932800000000, 0);"
        "INSERT INTO urls VALUES (2, 'https://hidden.test/', 'H', 1, 0, 0, 1);"));
  }
  const auto rows = ReadChromeHistory(folder_);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0].url.spec(), "https://a.test/");
  EXPECT_EQ((*rows)[0].title, "A");
  EXPECT_EQ((*rows)[0].visit_count, 3);
  EXPECT_EQ((*rows)[0].typed_count, 1);
  EXPECT_EQ((*rows)[0].last_visit, 1609459200);
  EXPECT_EQ(ReadChromeHistory(folder_ / "missing"), std::nullopt);
}

}  // namespace
}  // namespace halvek

namespace halvek {
namespace {

// The logins of another browser, sealed with its key: passwords open, never-save sites come last.
TEST_F(ChromeProfileTest, ReadsLoginsAndNeverSaveSites) {
  {
    auto database = sql::Database::Open(folder_ / "Login Data");
    ASSERT_TRUE(database->Execute(
        "CREATE TABLE logins (origin_url VARCHAR NOT NULL, action_url VARCHAR, "
        "username_element VARCHAR, username_value VARCHAR, password_element VARCHAR, "
        "password_value BLOB, signon_realm VARCHAR NOT NULL, date_created INTEGER NOT NULL, "
        "blacklisted_by_user INTEGER NOT NULL, scheme INTEGER NOT NULL, id INTEGER PRIMARY KEY)"));
    auto insert = database->Prepare(
        "INSERT INTO logins (origin_url, username_value, password_value, signon_realm, "
        "date_created, blacklisted_by_user, scheme) VALUES (?, ?, ?, ?, 0, ?, 0)");
    for (const auto& [origin, user, sealed, never] :
         {std::tuple("https://a.test/", "ann", Seal("v10", "peanuts", "pw"), false),
          std::tuple("https://n.test/", "", std::string(), true),
          std::tuple("https://b.test/", "ben", Seal("v11", "keyring secret", "pw2"), false)}) {
      insert->Reset();
      ASSERT_TRUE(insert->BindText(0, origin)
                      .BindText(1, user)
                      .BindBlob(2, sealed)
                      .BindText(3, origin)
                      .BindInt64(4, never)
                      .Run());
    }
  }
  const auto logins = ReadChromeLogins(folder_, ChromeValueDecryptor(std::nullopt));
  ASSERT_TRUE(logins);
  // Without the keyring's secret ben's password does not open, and his login is left out.
  ASSERT_EQ(logins->size(), 2u);
  EXPECT_EQ((*logins)[0].username_value, "ann");
  EXPECT_EQ((*logins)[0].password_value, "pw");
  EXPECT_TRUE((*logins)[1].blacklisted_by_user);
  EXPECT_EQ((*logins)[1].signon_realm, "https://n.test/");
  EXPECT_EQ(ReadChromeLogins(folder_, ChromeValueDecryptor("keyring secret"))->size(), 3u);
  EXPECT_EQ(ReadChromeLogins(folder_ / "missing", ChromeValueDecryptor(std::nullopt)),
            std::nullopt);
}

}  // namespace
}  // namespace halvek
