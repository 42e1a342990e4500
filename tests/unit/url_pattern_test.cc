#include "platform/extensions/url_pattern.h"

#include <gtest/gtest.h>

namespace extensions {
namespace {

TEST(URLPattern, RefusesMalformedPatterns) {
  for (const char* text : {"", "a.test", "http://a.test", "http:/a", "*:a", "http:///", "file://",
                           "http://a*.test/", "http://*./", "http://a.test:port/"})
    EXPECT_FALSE(URLPattern::Parse(text)) << text;
}

TEST(URLPattern, Matches) {
  const struct {
    const char* pattern;
    const char* url;
    bool matches;
  } kCases[] = {
      {"<all_urls>", "mine:a", true},
      {"*://*.a.test/*", "https://a.test/", true},
      {"*://*.a.test/*", "http://b.a.test:81/x", true},
      {"*://*.a.test/*", "http://ba.test/", false},
      {"*://*.a.test/*", "ws://a.test/", false},
      {"http://A.test/*", "http://a.test/", true},
      {"http://a.test/*", "http://b.a.test/", false},
      {"http://a.test:80/*", "http://a.test/", true},
      {"http://a.test:81/*", "http://a.test/", false},
      {"http://[::1]/*", "http://[::1]:81/", true},
      {"http://*/a*b?c", "http://h/a-b?c#d", true},
      {"http://*/a*b?c", "http://h/a-b-c", false},
      {"http://*/ab*ba", "http://h/aba", false},
      {"file://*", "file:///a/b", true},
      {"file:///a/*", "file:///b/a/", false},
      {"mine:a*", "mine:ab", true},
      {"mine://host/*", "mine://host/a", true},
      {"mine://host/*", "mine://other/a", false},
      {"mine://*/*", "mine://other/a", true},
  };
  for (const auto& [text, url, matches] : kCases) {
    const std::optional<URLPattern> pattern = URLPattern::Parse(text);
    ASSERT_TRUE(pattern) << text;
    EXPECT_EQ(pattern->MatchesURL(GURL(url)), matches) << text << " " << url;
  }
}

}  // namespace
}  // namespace extensions
