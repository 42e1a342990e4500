#include <gtest/gtest.h>

#include "ostrel/renderer/content_settings_manager.h"
#include "platform/content/content_settings_pattern.h"

namespace ostrel {
namespace {

using enum ContentSetting;

TEST(ContentSettings, Patterns) {
  const struct {
    const char* pattern;
    const char* url;
    bool matches;
  } kCases[] = {
      {"*", "data:,x", true},
      {"a.test", "https://a.test:8/x", true},
      {"a.test", "https://b.a.test/", false},
      {"[*.]A.test", "https://b.a.test/", true},
      {"[*.]a.test", "https://ba.test/", false},
      {"https://a.test", "http://a.test/", false},
      {"*://a.test:443", "https://a.test/", true},
      {"http://a.test:81", "http://a.test/", false},
      {"http://*:*/*", "http://a.test:81/", true},
      {"http://[::1]", "http://[::1]:81/", true},
      {"file:///a/b", "file:///a/b", true},
      {"file:///a/b", "file:///a/c", false},
      {"file:///*", "http://a.test/", false},
      {"", "http://a.test/", false},
      {"*.test", "http://a.test/", false},
      {"a.test:x", "http://a.test/", false},
  };
  for (const auto& [pattern, url, matches] : kCases)
    EXPECT_EQ(content::MatchesContentSettingsPattern(pattern, GURL(url)), matches) << pattern;
}

TEST(ContentSettings, TheLastMatchingRuleDecides) {
  const ContentSettingsRules rules = *base::ParseJson(R"({
    "javascript": [3, {"primaryPattern": "*", "setting": "deny"}, {"primaryPattern": "*"},
                   {"primaryPattern": "[*.]a.test", "setting": "ask"}],
    "cookies": [{"primaryPattern": "*", "setting": "block"},
                {"primaryPattern": "*", "secondaryPattern": "[firstParty]", "setting": "allow"}],
    "images": "no list",
    "a": {"b": [{"primaryPattern": "*", "setting": "block"}]}
  })");
  const ContentSettingsManager manager(rules, {.images_enabled = false});
  const GURL a("http://a.test/"), below_a("http://x.a.test/"), b("http://b.test/");

  EXPECT_EQ(manager.GetSetting(below_a, b, "javascript"), kAllow);
  EXPECT_EQ(manager.GetSetting(b, a, "javascript"), kBlock);
  EXPECT_EQ(manager.GetSetting(a, below_a, "cookies"), kAllow);
  EXPECT_EQ(manager.GetSetting(a, b, "cookies"), kBlock);
  EXPECT_EQ(manager.GetSetting(a, a, "a.b"), kBlock);
  EXPECT_EQ(manager.GetSetting(a, a, "images"), kBlock);
  EXPECT_EQ(manager.GetSetting(a, a, "runInsecureContent"), kBlock);
  EXPECT_EQ(manager.GetSetting(a, a, "autoplay"), kAllow);
  EXPECT_EQ(manager.GetContentTypes(),
            (std::vector<std::string>{"a", "cookies", "images", "javascript"}));
}

}  // namespace
}  // namespace ostrel
