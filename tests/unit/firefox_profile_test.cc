#include "halvek/utility/importer/firefox_profile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <thread>

#include "halvek/utility/importer/firefox_formats.h"
#include "platform/base/files.h"
#include "platform/base/sql/database.h"
#include "platform/base/strings.h"
#include "platform/ui/image.h"

namespace halvek {
namespace {

constexpr int64_t kYear2040 = 2208988800;  // Past 2038, in a signed 32-bit count.

// A 2 x 2 red PNG, as an SQL literal.
constexpr std::string_view kPng =
    "X'89504e470d0a1a0a0000000d494844520000000200000002010300000048789f6700000003504c5445ff0000"
    "19e209370000000c4944415408d7636060600000000400012734270a0000000049454e44ae426082'";

// What a command printed, or nothing when it failed.
std::optional<std::string> Output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[4096];
  while (const size_t size = std::fread(buffer, 1, sizeof buffer, pipe))
    output.append(buffer, size);
  return pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

// Seals with the profile's key database, as Firefox does; the tool is built beside the tests.
std::vector<std::string> Seal(const std::filesystem::path& profile,
                              std::initializer_list<std::string> texts,
                              std::string_view options = "") {
  std::string command =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "firefox_seal").string();
  command += " " + std::string(options) + " " + profile.string();
  for (const std::string& text : texts) {
    std::string quoted;
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += " '" + quoted + "'";
  }
  return base::SplitList(Output(command).value_or(""), "\n");
}

class FirefoxProfileTest : public testing::Test {
 protected:
  ~FirefoxProfileTest() override { base::RemoveTree(folder_); }

  void Make(const std::string& file, std::string_view statements) {
    std::filesystem::remove(folder_ / file);
    auto database = sql::Database::Open(folder_ / file);
    ASSERT_TRUE(database);
    ASSERT_TRUE(database->Execute(statements)) << file << ": " << database->last_error();
  }

  void Write(const std::string& file, std::string_view contents) {
    ASSERT_TRUE(base::WriteFileAtomically(folder_ / file, contents));
  }

  // Cuts a database short after its first page, which lists its tables.
  void Truncate(const std::string& file) { std::filesystem::resize_file(folder_ / file, 4096); }

  void MakeKeyDatabase(std::string_view kind, std::string_view password = "") {
    for (const char* file :
         {"key4.db", "cert9.db", "pkcs11.txt", "key3.db", "cert8.db", "secmod.db", "password"})
      std::filesystem::remove(folder_ / file);
    std::string command = "certutil -N -d " + std::string(kind) + ":" + folder_.string();
    if (password.empty()) {
      command += " --empty-password";
    } else {
      Write("password", password);
      command += " -f " + (folder_ / "password").string();
    }
    ASSERT_TRUE(Output(command)) << command;
    std::filesystem::remove(folder_ / "password");
  }

  // Every file of the profile with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      files[entry.path().filename()] = base::ReadFile(entry.path(), 1 << 30).contents.value_or("");
    return files;
  }

  const std::filesystem::path folder_ = *base::CreateTemporaryDirectory("halvek-test-");
};

TEST(FirefoxPrefsTest, ReadsStringsAsFirefoxDoesAndSkipsWhatDoesNotParse) {
  const struct {
    const char* prefs;
    std::optional<std::string> value;
  } cases[] = {
      {R"(user_pref("k", "https://a.test/");)", "https://a.test/"},
      {R"(user_pref("k", 'a\"b\\c\x41\u00e9\ud83d\ude00\n');)",
       "a\"b\\cA\xc3\xa9\xf0\x9f\x98\x80\n"},
      {"user_pref(\"k\", \"a\");\nuser_pref(\"k\", \"b\");", "b"},
      {R"(pref("k", "locked", locked); sticky_pref("j", 1);)", "locked"},
      {R"(user_pref("k", "http://a.test/;x//y#z");)", "http://a.test/;x//y#z"},
      {"user_pref(\"k\", \"a\"); user_pref(\"k\", 2);", std::nullopt},
      {"user_pref(\"k\", \"a\"); user_pref(\"k\", true);", std::nullopt},
      // Comments of each kind.
      {"// user_pref(\"k\", \"x\");\n# user_pref(\"k\", \"y\");\n/* user_pref(\"k\", \"z\"); */",
       std::nullopt},
      {"/* a */ user_pref /* b */ ( \"k\" , \"v\" ) ; // c", "v"},
      // An entry that does not parse is skipped as far as its ";".
      {R"(user_pref("k", "\q"); user_pref("k", "after");)", "after"},
      {R"(user_pref("k", "\q");)", std::nullopt},
      {R"(user_pref("k" "x"); user_pref("k", "after");)", "after"},
      {R"(user_pref("k", "\ud800"); user_pref("k", "\udc00");)", std::nullopt},
      {R"(user_pref("k", "\x00"); user_pref("k", "\x4");)", std::nullopt},
      {R"(user_pref("k", "\u00e);)", std::nullopt},
      // An entry inside a value is text.
      {R"(user_pref("other", "user_pref(\"k\", \"evil\");");)", std::nullopt},
      {R"(user_pref("k", "ok"); user_pref("k", "open)", "ok"},
      {R"(user_pref("k", "ok"); /* open)", "ok"},
      {"user_pref(\"k\", \"a\\", std::nullopt},
      {"", std::nullopt},
      {"\xff\xfe(((;;;'\"", std::nullopt},
  };
  for (const auto& [prefs, value] : cases)
    EXPECT_EQ(FindFirefoxStringPref(prefs, "k"), value) << prefs;
}

TEST_F(FirefoxProfileTest, ReadsTheFirstHomePageAndLetsUserJsWin) {
  EXPECT_EQ(ReadFirefoxHomePage(folder_), std::nullopt);
  Write("prefs.js",
        "// Mozilla User Preferences\n"
        "user_pref(\"browser.startup.homepage\", \" https://a.test/start|https://b.test/\");\n");
  EXPECT_EQ(ReadFirefoxHomePage(folder_), GURL("https://a.test/start"));
  Write("user.js", R"(user_pref("browser.startup.page", 1);)");
  EXPECT_EQ(ReadFirefoxHomePage(folder_), GURL("https://a.test/start"));
  Write("user.js", R"(user_pref("browser.startup.homepage", "http://u.test/");)");
  EXPECT_EQ(ReadFirefoxHomePage(folder_), GURL("http://u.test/"));
  for (const char* pages : {"about:home", "about:home|https://b.test/", "file:///etc/passwd", ""}) {
    Write("user.js", "user_pref(\"browser.startup.homepage\", \"" + std::string(pages) + "\");");
    EXPECT_EQ(ReadFirefoxHomePage(folder_), std::nullopt) << pages;
  }
  std::filesystem::remove(folder_ / "user.js");
  // Past the size that a prefs file has; it is not read at all.
  Write("prefs.js", R"(user_pref("browser.startup.homepage", "https://a.test/");)" +
                        std::string(17 << 20, ' '));
  EXPECT_EQ(ReadFirefoxHomePage(folder_), std::nullopt);
}

// Today's profiles write "places.sqlite" ahead in its journal, as here while the writer is open;
// older ones keep the time of a visit only with the visit.
TEST_F(FirefoxProfileTest, ReadsTheVisibleHistoryOfTodaysAndOlderSchemas) {
  constexpr std::string_view kOlder =
      "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, "
      "rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, "
      "typed INTEGER DEFAULT 0 NOT NULL, favicon_id INTEGER, frecency INTEGER DEFAULT -1);"
      "CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER, "
      "place_id INTEGER, visit_date INTEGER, visit_type INTEGER, session INTEGER);"
      "INSERT INTO moz_places (id, url, title, visit_count, hidden, typed) VALUES "
      "(1, 'https://a.test/page', 'A page', 3, 0, 1), (2, 'https://a.test/frame', 'F', 1, 1, 0), "
      "(3, 'https://b.test/', 'Only bookmarked', 0, 0, 0), (4, 'place:sort=8', 'Q', 1, 0, 0), "
      "(5, 'ftp://c.test/file', NULL, 2, 0, 0), (6, 'about:config', 'C', 1, 0, 0);"
      "INSERT INTO moz_historyvisits (place_id, visit_date) VALUES (1, 5), "
      "(1, 2208988800000123), (2, 7), (5, 1999999), (5, 1000000);";
  constexpr std::string_view kToday =
      "PRAGMA journal_mode = WAL;"
      "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, "
      "rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, "
      "typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, "
      "last_visit_date INTEGER, guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL, "
      "url_hash INTEGER DEFAULT 0 NOT NULL, description TEXT, preview_image_url TEXT, "
      "site_name TEXT, origin_id INTEGER, recalc_frecency INTEGER NOT NULL DEFAULT 0);"
      "CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER, "
      "place_id INTEGER, visit_date INTEGER, visit_type INTEGER, session INTEGER, "
      "source INTEGER DEFAULT 0 NOT NULL, triggeringPlaceId INTEGER);"
      "INSERT INTO moz_places (id, url, title, visit_count, hidden, typed, last_visit_date) "
      "VALUES (1, 'https://a.test/page', 'A page', 3, 0, 1, 2208988800000123), "
      "(2, 'https://a.test/frame', 'F', 1, 1, 0, 7), (3, 'https://b.test/', 'B', 0, 0, 0, NULL), "
      "(4, 'place:sort=8', 'Q', 1, 0, 0, 5), (5, 'ftp://c.test/file', NULL, 2, 0, 0, 1999999), "
      "(6, 'about:config', 'C', 1, 0, 0, 5);";
  for (const std::string_view schema : {kOlder, kToday}) {
    std::filesystem::remove(folder_ / "places.sqlite");
    auto writer = sql::Database::Open(folder_ / "places.sqlite");
    ASSERT_TRUE(writer->Execute(schema)) << writer->last_error();
    const auto before = Files();
    const auto rows = ReadFirefoxHistory(folder_);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].url, GURL("https://a.test/page"));
    EXPECT_EQ((*rows)[0].title, "A page");
    EXPECT_EQ((*rows)[0].visit_count, 3);
    EXPECT_EQ((*rows)[0].typed_count, 1);
    EXPECT_EQ((*rows)[0].last_visit, kYear2040);
    EXPECT_FALSE((*rows)[0].hidden);
    EXPECT_EQ((*rows)[1].url, GURL("ftp://c.test/file"));
    EXPECT_EQ((*rows)[1].title, "");
    EXPECT_EQ((*rows)[1].last_visit, 1);
    EXPECT_EQ(Files(), before);
  }
  Truncate("places.sqlite");
  EXPECT_EQ(ReadFirefoxHistory(folder_), std::nullopt);
  Write("places.sqlite", "no database");
  EXPECT_EQ(ReadFirefoxHistory(folder_), std::nullopt);
}

// The same tree in both schemas: the toolbar "B" holds a link and the folder "F" with a link;
// the menu and the other bookmarks one link each; a separator, a query and a livemark are left out.
constexpr std::string_view kBookmarkRows =
    "INSERT INTO moz_places (id, url, title, favicon_id) VALUES (10, 'https://a.test/link', '', "
    "1), (11, 'https://a.test/bar', '', 1), (12, 'place:sort=8', '', NULL), "
    "(13, 'https://b.test/menu', '', 2), (14, 'https://c.test/unsorted', '', 3), "
    "(15, 'https://d.test/feed', '', 4), (16, 'not a url', '', NULL);"
    "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, dateAdded) VALUES "
    "(1, 2, NULL, 0, 0, '', 0), (2, 2, NULL, 1, 0, 'menu', 0), (3, 2, NULL, 1, 1, 'B', 0), "
    "(4, 2, NULL, 1, 2, 'tags', 0), (5, 2, NULL, 1, 3, 'unfiled', 0), "
    "(6, 2, NULL, 3, 1, 'F', 2208988800000123), (7, 1, 10, 6, 0, 'link', 1000000), "
    "(8, 1, 11, 3, 0, 'On the bar', 0), (9, 3, NULL, 3, 2, '', 0), (12, 1, 12, 3, 3, 'Q', 0), "
    "(13, 1, 13, 2, 0, 'In the menu', 0), (14, 1, 14, 5, 0, 'Unsorted', 0), "
    "(15, 1, 10, 4, 0, 'tagged', 0), (16, 1, 16, 5, 1, 'Broken', 0), "
    "(17, 1, 999, 5, 2, 'Gone', 0);";

TEST_F(FirefoxProfileTest, ReadsTheBookmarksAndTheirIconsOfTodaysAndOlderSchemas) {
  constexpr std::string_view kPlaces =
      "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, "
      "visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, "
      "typed INTEGER DEFAULT 0 NOT NULL, favicon_id INTEGER, last_visit_date INTEGER);";
  const std::string today =
      std::string(kPlaces) +
      "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT "
      "NULL, parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, "
      "folder_type TEXT, dateAdded INTEGER, lastModified INTEGER, guid TEXT, syncStatus INTEGER "
      "NOT NULL DEFAULT 0, syncChangeCounter INTEGER NOT NULL DEFAULT 1);" +
      std::string(kBookmarkRows) +
      "UPDATE moz_bookmarks SET guid = CASE id WHEN 1 THEN 'root________' WHEN 2 THEN "
      "'menu________' WHEN 3 THEN 'toolbar_____' WHEN 4 THEN 'tags________' WHEN 5 THEN "
      "'unfiled_____' ELSE 'item' || id END;";
  const std::string older =
      std::string(kPlaces) +
      "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT "
      "NULL, parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, "
      "folder_type TEXT, dateAdded INTEGER, lastModified INTEGER);"
      "CREATE TABLE moz_bookmarks_roots (root_name VARCHAR(16) UNIQUE, folder_id INTEGER);"
      "INSERT INTO moz_bookmarks_roots VALUES ('places', 1), ('menu', 2), ('toolbar', 3), "
      "('tags', 4), ('unfiled', 5);" +
      std::string(kBookmarkRows) +
      "CREATE TABLE moz_favicons (id INTEGER PRIMARY KEY, url LONGVARCHAR UNIQUE, data BLOB, "
      "mime_type VARCHAR(32), expiration LONG);"
      "INSERT INTO moz_favicons (id, url, data) VALUES (1, 'https://a.test/favicon.ico', NULL), "
      "(2, 'moz-anno:favicon:https://b.test/', " +
      std::string(kPng) +
      "), (3, 'moz-anno:favicon:https://c.test/', X'6a756e6b'), "
      "(4, 'https://d.test/favicon.ico', NULL);"
      // A livemark: a folder that a feed fills, with what it last fetched.
      "CREATE TABLE moz_anno_attributes (id INTEGER PRIMARY KEY, name VARCHAR(32) UNIQUE);"
      "CREATE TABLE moz_items_annos (id INTEGER PRIMARY KEY, item_id INTEGER NOT NULL, "
      "anno_attribute_id INTEGER, content LONGVARCHAR);"
      "INSERT INTO moz_anno_attributes VALUES (1, 'livemark/feedURI');"
      "INSERT INTO moz_items_annos (item_id, anno_attribute_id, content) "
      "VALUES (20, 1, 'https://d.test/rss');"
      "INSERT INTO moz_bookmarks (id, type, parent, position, title) VALUES (20, 2, 2, 1, 'Feed');"
      "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title) "
      "VALUES (21, 1, 15, 20, 0, 'Fetched');";
  // Several sizes of one icon, one set from a picture, and a site's own icon for a page that names
  // none; the older schema has a picture that is no image there.
  const std::string favicons =
      "CREATE TABLE moz_icons (id INTEGER PRIMARY KEY, icon_url TEXT NOT NULL, "
      "fixed_icon_url_hash INTEGER NOT NULL, width INTEGER NOT NULL DEFAULT 0, root INTEGER NOT "
      "NULL DEFAULT 0, color INTEGER, expire_ms INTEGER NOT NULL DEFAULT 0, data BLOB);"
      "CREATE TABLE moz_pages_w_icons (id INTEGER PRIMARY KEY, page_url TEXT NOT NULL, "
      "page_url_hash INTEGER NOT NULL);"
      "CREATE TABLE moz_icons_to_pages (page_id INTEGER NOT NULL, icon_id INTEGER NOT NULL, "
      "expire_ms INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (page_id, icon_id)) WITHOUT ROWID;"
      "INSERT INTO moz_icons (id, icon_url, fixed_icon_url_hash, width, data) VALUES "
      "(1, 'https://a.test/favicon.ico', 0, 64, NULL), (2, 'https://a.test/favicon.ico', 0, 16, "
      "NULL), (3, 'fake-favicon-uri:https://b.test/menu', 0, 16, " +
      std::string(kPng) +
      "), (4, 'fake-favicon-uri:https://c.test/unsorted', 0, 16, X'6a756e6b'), "
      "(5, 'https://d.test/favicon.ico', 0, 16, NULL), (6, 'https://a.test/small.ico', 0, 8, "
      "NULL);"
      // The sites' own icons, for the pages that name none.
      "INSERT INTO moz_icons (id, icon_url, fixed_icon_url_hash, width, root) VALUES "
      "(7, 'https://c.test/favicon.ico', 0, 16, 1), (8, 'https://e.test/favicon.ico', 0, 16, 1);"
      "INSERT INTO moz_pages_w_icons VALUES (1, 'https://a.test/link', 0), "
      "(2, 'https://a.test/bar', 0), (3, 'https://b.test/menu', 0), "
      "(4, 'https://c.test/unsorted', 0), (5, 'https://d.test/', 0);"
      "INSERT INTO moz_icons_to_pages (page_id, icon_id) VALUES (1, 1), (1, 2), (1, 6), (2, 1), "
      "(3, 3), (5, 5);";

  for (const bool is_today : {true, false}) {
    SCOPED_TRACE(is_today ? "today" : "older");
    Make("places.sqlite", is_today ? today : older);
    if (is_today)
      Make("favicons.sqlite", favicons);
    else
      std::filesystem::remove(folder_ / "favicons.sqlite");
    const auto before = Files();
    const auto read = ReadFirefoxBookmarks(folder_);
    ASSERT_TRUE(read);
    EXPECT_EQ(Files(), before);

    const std::vector<ImportedBookmark>& bookmarks = read->bookmarks;
    ASSERT_EQ(bookmarks.size(), 5u);
    const auto is = [](const ImportedBookmark& bookmark, bool in_toolbar, bool is_folder,
                       std::string_view url, std::vector<std::string> path,
                       std::string_view title) {
      EXPECT_EQ(bookmark.in_toolbar, in_toolbar) << title;
      EXPECT_EQ(bookmark.is_folder, is_folder) << title;
      EXPECT_EQ(bookmark.url, url.empty() ? GURL() : GURL(url)) << title;
      EXPECT_EQ(bookmark.path, path) << title;
      EXPECT_EQ(bookmark.title, title);
    };
    is(bookmarks[0], true, false, "https://a.test/bar", {"B"}, "On the bar");
    is(bookmarks[1], true, true, "", {"B"}, "F");
    EXPECT_EQ(bookmarks[1].creation_time, kYear2040);
    is(bookmarks[2], false, false, "https://a.test/link", {"B", "F"}, "link");
    EXPECT_EQ(bookmarks[2].creation_time, 1);
    is(bookmarks[3], false, false, "https://b.test/menu", {"menu"}, "In the menu");
    is(bookmarks[4], false, false, "https://c.test/unsorted", {"unfiled"}, "Unsorted");

    // By its address where it has one, else by its picture; one that is no image is gone.
    ASSERT_EQ(read->favicons.size(), is_today ? 3u : 2u);
    const ImportedFavicon& picture = read->favicons[0];
    EXPECT_TRUE(picture.favicon_url.is_empty());
    gfx::Image image;
    EXPECT_TRUE(image.AddRepresentation(picture.png_data, 1, {gfx::ImageFormat::kPng}));
    EXPECT_EQ(picture.urls, std::set<GURL>{GURL("https://b.test/menu")});
    const ImportedFavicon& address = read->favicons[1];
    EXPECT_EQ(address.favicon_url, GURL("https://a.test/favicon.ico"));
    EXPECT_TRUE(address.png_data.empty());
    EXPECT_EQ(address.urls,
              (std::set<GURL>{GURL("https://a.test/bar"), GURL("https://a.test/link")}));
    if (is_today) {
      EXPECT_EQ(read->favicons[2].favicon_url, GURL("https://c.test/favicon.ico"));
      EXPECT_EQ(read->favicons[2].urls, std::set<GURL>{GURL("https://c.test/unsorted")});
    }
  }

  // An icon file that does not open leaves the bookmarks.
  Make("places.sqlite", today);
  Write("favicons.sqlite", "no database");
  const auto without_icons = ReadFirefoxBookmarks(folder_);
  ASSERT_TRUE(without_icons);
  EXPECT_EQ(without_icons->bookmarks.size(), 5u);
  EXPECT_TRUE(without_icons->favicons.empty());

  Truncate("places.sqlite");
  EXPECT_EQ(ReadFirefoxBookmarks(folder_), std::nullopt);
}

TEST_F(FirefoxProfileTest, EndsOnADamagedTreeAndOnOneTooDeep) {
  std::string statements =
      "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR);"
      "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, "
      "parent INTEGER, position INTEGER, title LONGVARCHAR, dateAdded INTEGER, guid TEXT);"
      "INSERT INTO moz_places VALUES (1, 'https://a.test/');"
      // The toolbar lies inside its own folder "F".
      "INSERT INTO moz_bookmarks VALUES (3, 2, NULL, 6, 0, 'B', 0, 'toolbar_____'), "
      "(6, 2, NULL, 3, 0, 'F', 0, 'f'), (7, 1, 1, 6, 1, 'link', 0, 'l');"
      // The menu holds folders two hundred deep.
      "INSERT INTO moz_bookmarks VALUES (1000, 2, NULL, 0, 0, 'menu', 0, 'menu________');";
  for (int depth = 1; depth <= 200; ++depth) {
    statements += base::StringPrintf(
        "INSERT INTO moz_bookmarks VALUES (%d, 2, NULL, %d, 0, 'd', "
        "0, 'd%d');",
        1000 + depth, 999 + depth, depth);
  }
  Make("places.sqlite", statements);
  const auto read = ReadFirefoxBookmarks(folder_);
  ASSERT_TRUE(read);
  const std::vector<ImportedBookmark>& bookmarks = read->bookmarks;
  ASSERT_GE(bookmarks.size(), 3u);
  EXPECT_EQ(bookmarks[0].title, "F");
  EXPECT_EQ(bookmarks[1].title, "B");
  EXPECT_EQ(bookmarks[2].title, "link");
  EXPECT_EQ(bookmarks[2].path, (std::vector<std::string>{"B", "F"}));
  // The folders down to the bound, and none beneath.
  EXPECT_EQ(bookmarks.size(), 3u + 101u);
  EXPECT_EQ(bookmarks.back().path.size(), 101u);
}

TEST_F(FirefoxProfileTest, ReadsFormHistoryOfTodaysAndTheFirstSchema) {
  const struct {
    const char* schema;
    int times_used;
    int64_t first_used;
  } versions[] = {
      {"CREATE TABLE moz_formhistory (id INTEGER PRIMARY KEY, fieldname TEXT NOT NULL, value "
       "TEXT NOT NULL, timesUsed INTEGER, firstUsed INTEGER, lastUsed INTEGER, guid TEXT);"
       "INSERT INTO moz_formhistory (fieldname, value, timesUsed, firstUsed, lastUsed) VALUES "
       "('email', 'ann@a.test', 4, 1000000, 2208988800000123), ('email', '', 1, 0, 0), "
       "('', 'nameless', 1, 0, 0), ('city', 'Köln', 1, 5, 5);",
       4, 1},
      {"CREATE TABLE moz_formhistory (id INTEGER PRIMARY KEY, fieldname TEXT NOT NULL, value "
       "TEXT NOT NULL);"
       "INSERT INTO moz_formhistory (fieldname, value) VALUES ('email', 'ann@a.test'), "
       "('email', ''), ('', 'nameless'), ('city', 'Köln');",
       0, 0},
  };
  for (const auto& [schema, times_used, first_used] : versions) {
    Make("formhistory.sqlite", schema);
    const auto before = Files();
    const auto entries = ReadFirefoxFormHistory(folder_);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].name, "email");
    EXPECT_EQ((*entries)[0].value, "ann@a.test");
    EXPECT_EQ((*entries)[0].times_used, times_used);
    EXPECT_EQ((*entries)[0].first_used, first_used);
    EXPECT_EQ((*entries)[0].last_used, times_used ? kYear2040 : 0);
    EXPECT_EQ((*entries)[1].value, "Köln");
    EXPECT_EQ(Files(), before);
  }
  Truncate("formhistory.sqlite");
  EXPECT_EQ(ReadFirefoxFormHistory(folder_), std::nullopt);
  std::filesystem::remove(folder_ / "formhistory.sqlite");
  EXPECT_EQ(ReadFirefoxFormHistory(folder_), std::nullopt);
}

// What both fixtures hold: a form's login, one of HTTP authentication, and one that Firefox keeps
// for itself.
void ExpectLogins(const std::optional<std::vector<PasswordForm>>& forms, int64_t created) {
  ASSERT_TRUE(forms);
  ASSERT_EQ(forms->size(), 3u);
  const PasswordForm& form = (*forms)[0];
  EXPECT_EQ(form.scheme, PasswordForm::Scheme::kHtml);
  EXPECT_EQ(form.signon_realm, "https://a.test/");
  EXPECT_EQ(form.origin, GURL("https://a.test/"));
  EXPECT_EQ(form.action, GURL("https://a.test/login"));
  EXPECT_EQ(form.username_element, "user");
  EXPECT_EQ(form.username_value, "alice");
  EXPECT_EQ(form.password_element, "pass");
  EXPECT_EQ(form.password_value, "s3cr\xc3\xa9t 'x'");
  EXPECT_EQ(form.date_created, created);
  EXPECT_FALSE(form.blacklisted_by_user);
  const PasswordForm& basic = (*forms)[1];
  EXPECT_EQ(basic.scheme, PasswordForm::Scheme::kBasic);
  EXPECT_EQ(basic.signon_realm, "http://b.test:8080/Staff only");
  EXPECT_EQ(basic.username_value, "bob");
  EXPECT_EQ(basic.password_value, "hunter2");
  // Sealed by Base64 alone.
  EXPECT_EQ((*forms)[2].signon_realm, "https://c.test/");
  EXPECT_EQ((*forms)[2].password_value, "word");
}

std::string LoginsJson(const std::vector<std::string>& sealed) {
  return R"({"nextId":7,"logins":[)"
         R"({"id":1,"hostname":"https://a.test","httpRealm":null,)"
         R"("formSubmitURL":"https://a.test/login","usernameField":"user","passwordField":"pass",)"
         R"("encryptedUsername":")" +
         sealed[0] + R"(","encryptedPassword":")" + sealed[1] +
         R"(","guid":"{1}","encType":1,"timeCreated":2208988800000,"timeLastUsed":2208988800000,)"
         R"("timePasswordChanged":2208988800000,"timesUsed":4},)"
         R"({"id":2,"hostname":"http://b.test:8080","httpRealm":"Staff only",)"
         R"("formSubmitURL":null,"usernameField":"","passwordField":"","encryptedUsername":")" +
         sealed[2] + R"(","encryptedPassword":")" + sealed[3] +
         R"(","guid":"{2}","encType":1,"timeCreated":1,"timesUsed":1},)"
         R"({"id":3,"hostname":"chrome://FirefoxAccounts","httpRealm":"Firefox Accounts",)"
         R"("encryptedUsername":")" +
         sealed[0] + R"(","encryptedPassword":")" + sealed[1] +
         R"(","encType":1},)"
         R"({"id":4,"hostname":"https://c.test","encryptedUsername":"cGxhaW4=",)"
         R"("encryptedPassword":"d29yZA==","encType":0},)"
         R"({"id":5,"hostname":"https://d.test","encryptedUsername":"no Base64",)"
         R"("encryptedPassword":"no Base64","encType":1},)"
         R"({"id":6,"hostname":"https://e.test","encryptedUsername":")" +
         sealed[0] +
         R"(","encryptedPassword":"MDIEEPgAAAAAAAAAAAAAAAAAAAE=","encType":1},)"
         R"({"id":7,"hostname":"https://f.test","encryptedUsername":")" +
         sealed[0] + R"(","encryptedPassword":")" + sealed[1] + R"(","encType":2}],"version":3})";
}

// Today's Firefox seals with AES, which this system's NSS does not open by itself.
TEST_F(FirefoxProfileTest, OpensTodaysLoginsWithTheKeyDatabase) {
  MakeKeyDatabase("sql");
  const std::vector<std::string> sealed =
      Seal(folder_, {"alice", "s3cr\xc3\xa9t 'x'", "bob", "hunter2"}, "--aes");
  ASSERT_EQ(sealed.size(), 4u);
  Write("logins.json", LoginsJson(sealed));
  const auto before = Files();
  // NSS serves one reader at a time, and again after each.
  std::optional<std::vector<PasswordForm>> forms[4];
  std::vector<std::thread> readers;
  for (auto& form : forms) readers.emplace_back([&] { form = ReadFirefoxLogins(folder_); });
  for (std::thread& reader : readers) reader.join();
  for (const auto& form : forms) ExpectLogins(form, (kYear2040 + 11644473600) * 1000000);
  EXPECT_EQ(Files(), before);

  Write("logins.json", R"({"logins": []})");
  const auto none = ReadFirefoxLogins(folder_);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  for (const char* damaged : {"{\"logins\": [", "[]", "{\"logins\": {}}", ""}) {
    Write("logins.json", damaged);
    EXPECT_EQ(ReadFirefoxLogins(folder_), std::nullopt) << damaged;
  }
}

TEST_F(FirefoxProfileTest, OpensTheOldestLoginsWithTheirKeyDatabase) {
  MakeKeyDatabase("dbm");
  const std::vector<std::string> sealed =
      Seal(folder_, {"alice", "s3cr\xc3\xa9t 'x'", "bob", "hunter2"});
  ASSERT_EQ(sealed.size(), 4u);
  // Before it counted times, and before it had more than one way of sealing.
  Make("signons.sqlite",
       "CREATE TABLE moz_logins (id INTEGER PRIMARY KEY, hostname TEXT NOT NULL, httpRealm TEXT, "
       "formSubmitURL TEXT, usernameField TEXT NOT NULL, passwordField TEXT NOT NULL, "
       "encryptedUsername TEXT NOT NULL, encryptedPassword TEXT NOT NULL, guid TEXT, "
       "encType INTEGER);"
       "CREATE TABLE moz_disabledHosts (id INTEGER PRIMARY KEY, hostname TEXT UNIQUE);"
       "INSERT INTO moz_logins (hostname, httpRealm, formSubmitURL, usernameField, "
       "passwordField, encryptedUsername, encryptedPassword, encType) VALUES "
       "('https://a.test', NULL, 'https://a.test/login', 'user', 'pass', '" +
           sealed[0] + "', '" + sealed[1] + "', 1), ('b.test:8080', 'Staff only', NULL, '', '', '" +
           sealed[2] + "', '" + sealed[3] +
           "', 1), ('https://c.test', NULL, '', '', '', 'cGxhaW4=', 'd29yZA==', 0),"
           "('https://d.test', NULL, '', '', '', 'x', 'y', 7);");
  const auto before = Files();
  ExpectLogins(ReadFirefoxLogins(folder_), 0);
  EXPECT_EQ(Files(), before);
  Truncate("signons.sqlite");
  EXPECT_EQ(ReadFirefoxLogins(folder_), std::nullopt);
}

TEST_F(FirefoxProfileTest, GivesNothingBehindAPrimaryPasswordOrForAnotherKey) {
  MakeKeyDatabase("sql", "primary");
  std::vector<std::string> sealed =
      Seal(folder_, {"alice", "secret", "bob", "hunter2"}, "--password=primary");
  ASSERT_EQ(sealed.size(), 4u);
  Write("logins.json", LoginsJson(sealed));
  const auto before = Files();
  EXPECT_EQ(ReadFirefoxLogins(folder_), std::nullopt);
  EXPECT_EQ(Files(), before);

  // Sealed with a key that this profile's database does not hold.
  MakeKeyDatabase("sql");
  EXPECT_EQ(ReadFirefoxLogins(folder_), std::nullopt);
  std::filesystem::remove(folder_ / "key4.db");
  EXPECT_EQ(ReadFirefoxLogins(folder_), std::nullopt);
}

}  // namespace
}  // namespace halvek
