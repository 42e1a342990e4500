#include "platform/base/url_util.h"

#include <gtest/gtest.h>

// How URLs are canonicalised is compared with the engine in tests/e2e/url.test.js.
namespace base {
namespace {

TEST(UrlUtilTest, AnyFileNameSurvivesTheTripThroughAUrl) {
  for (const char* path : {"/", "/a/", "/a b/#?;%41\\\t\xFF/é "})
    EXPECT_EQ(FileURLToFilePath(FilePathToFileURL(path)), path);
}

TEST(UrlUtilTest, RefusesUrlsThatNameNoLocalFile) {
  for (const char* url : {"http://h/a", "file://other/a", "file:///a%2F..%2Fb", "file:///a%00"})
    EXPECT_FALSE(FileURLToFilePath(GURL(url))) << url;
}

TEST(UrlUtilTest, FormatsForDisplay) {
  using enum decltype(UnescapeRule::NONE);
  const struct {
    const char* url;
    UnescapeRule::Type rules;
    const char* shown;
  } cases[] = {
      {"http://u:p@h:81/%C3%A9?a#b", NONE, "http://h:81/%C3%A9?a#b"},
      {"http://h/%C3%A9%20%2F%23%FF%E2%80%AE+", NORMAL, "http://h/é%20%2F%23%FF%E2%80%AE+"},
      {"http://h/%20%2F%23+", SPACES | PATH_SEPARATORS | REPLACE_PLUS_WITH_SPACE,
       "http://h/ /%23 "},
      {"http://h/%2F%23", URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS, "http://h/%2F#"},
      {"http://h/%01", SPOOFING_AND_CONTROL_CHARS, "http://h/\1"},
      {"http://bücher.example", NONE, "http://bücher.example/"},
      {"http://пример.example", NONE, "http://пример.example/"},
      {"http://p\u0430y.example", NONE, "http://xn--py-7kc.example/"},
      {"http://\u0440\u0430\u0443.example", NONE, "http://xn--80a5ak.example/"},
      {"no url", NORMAL, ""},
  };
  for (const auto& [url, rules, shown] : cases)
    EXPECT_EQ(FormatUrlForDisplay(GURL(url), rules), shown);
}

}  // namespace
}  // namespace base
