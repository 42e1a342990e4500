#include "halvek/browser/content_settings/host_content_settings_map.h"

#include <gtest/gtest.h>

#include "chromium_src/chrome/common/pref_names.h"
#include "halvek/browser/content_settings/content_settings_policy.h"
#include "platform/content/content_settings_pattern.h"

namespace halvek {
namespace {

using enum ContentSetting;
using Type = ContentSettingsType;

class HostContentSettingsMapTest : public testing::Test {
 protected:
  HostContentSettingsMapTest() {
    pref_registry_.Register(prefs::kContentSettingsExceptions, base::DictionaryValue());
    pref_registry_.Register(prefs::kDefaultContentSettings, base::DictionaryValue());
  }

  base::PrefRegistry pref_registry_;
  base::PrefService prefs_{pref_registry_, std::make_unique<base::PrefStore>()};
  const GURL a_{"https://a.test/x"}, below_a_{"https://b.a.test/"}, b_{"http://b.test/"};
};

TEST_F(HostContentSettingsMapTest, TheMostSpecificRuleDecidesAndIsStored) {
  HostContentSettingsMap map(prefs_);
  int changes = 0;
  const auto subscription = map.OnChange([&] { ++changes; });
  EXPECT_TRUE(map.SetContentSetting("*", "*", Type::kCookies, "", kBlock));
  EXPECT_TRUE(map.SetContentSetting("[*.]a.test", "*", Type::kCookies, "", kSessionOnly));
  EXPECT_TRUE(map.SetContentSetting("https://b.a.test:443", "*", Type::kCookies, "", kAllow));
  EXPECT_TRUE(map.SetContentSetting("a.test", "b.test", Type::kImages, "", kBlock));
  EXPECT_TRUE(map.SetContentSetting("a.test", "*", Type::kPlugins, "flash", kAllow));
  EXPECT_EQ(changes, 5);

  EXPECT_EQ(map.GetContentSetting(b_, b_, Type::kCookies), kBlock);
  EXPECT_EQ(map.GetContentSetting(a_, b_, Type::kCookies), kSessionOnly);
  EXPECT_EQ(map.GetContentSetting(below_a_, {}, Type::kCookies), kAllow);
  EXPECT_EQ(map.GetContentSetting(a_, b_, Type::kImages), kBlock);
  EXPECT_EQ(map.GetContentSetting(a_, a_, Type::kImages), kAllow);
  EXPECT_EQ(map.GetContentSetting(a_, a_, Type::kPlugins, "flash"), kAllow);
  EXPECT_EQ(map.GetContentSetting(a_, a_, Type::kPlugins), kAllow);
  EXPECT_EQ(map.GetContentSetting(a_, a_, Type::kGeolocation), kAsk);
  EXPECT_EQ(map.GetContentSetting(a_, a_, Type::kMixedScript), kBlock);

  // Another map over the same preferences, as after a restart.
  const HostContentSettingsMap again(prefs_);
  EXPECT_EQ(again.GetContentSetting(a_, b_, Type::kCookies), kSessionOnly);
  EXPECT_EQ(prefs_.GetValue(prefs::kContentSettingsExceptions)["plugins"],
            base::ParseJson(R"({"a.test,*": {"per_resource": {"flash": 1}}})"));

  // "default" removes the one rule; clearing a type removes them all.
  map.SetContentSetting("a.test", "b.test", Type::kImages, "", kDefault);
  EXPECT_FALSE(map.HasSettings(Type::kImages));
  map.ClearSettingsForOneType(Type::kCookies);
  EXPECT_EQ(map.GetContentSetting(b_, b_, Type::kCookies), kAllow);
  EXPECT_TRUE(map.HasSettings(Type::kPlugins));
}

TEST_F(HostContentSettingsMapTest, DefaultsAndUnparsablePatterns) {
  HostContentSettingsMap map(prefs_);
  map.SetDefaultContentSetting(Type::kJavaScript, kBlock);
  EXPECT_TRUE(map.HasSettings(Type::kJavaScript));
  EXPECT_EQ(map.GetContentSetting(a_, {}, Type::kJavaScript), kBlock);
  map.SetDefaultContentSetting(Type::kJavaScript, kDefault);
  EXPECT_EQ(map.GetContentSetting(a_, {}, Type::kJavaScript), kAllow);
  EXPECT_FALSE(map.HasSettings(Type::kJavaScript));

  for (const char* pattern : {"", "a.test:x", "*.test", "a,b", "://a.test", "http://"})
    EXPECT_FALSE(map.SetContentSetting(pattern, "*", Type::kImages, "", kBlock)) << pattern;
  EXPECT_FALSE(map.SetContentSetting("*", "a b.test:70000", Type::kImages, "", kBlock));
  EXPECT_FALSE(map.HasSettings(Type::kImages));
  EXPECT_EQ(prefs_.GetValue(prefs::kContentSettingsExceptions), base::DictionaryValue());
}

TEST_F(HostContentSettingsMapTest, AStoredMapKeepsOnlyWhatIsWellFormed) {
  const auto rules = ReadContentSettingsRules(*base::ParseJson(R"({
    "images": {"a.test,*": {"setting": 2}, "no separator": {"setting": 2},
               "*.bad,*": {"setting": 2}, "b.test,*": {"setting": 9},
               "c.test,*": {"setting": "2"}, "d.test,*": {"per_resource": {"x": 1, "y": null}}},
    "Cookies": {"*,*": {"setting": 2}},
    "javascript": [1, 2]
  })"));
  ASSERT_EQ(rules.size(), 1u);
  ASSERT_EQ(rules.at(Type::kImages).size(), 2u);
  // A rule for one resource comes before one for all of them.
  EXPECT_EQ(rules.at(Type::kImages)[0].resource_identifier, "x");
  EXPECT_EQ(rules.at(Type::kImages)[1].primary_pattern, "a.test");

  const auto defaults = ReadDefaultContentSettings(
      *base::ParseJson(R"({"popups": 2, "images": 0, "geo": -1, "javascript": true})"));
  EXPECT_EQ(defaults, (std::map<Type, ContentSetting>{{Type::kPopups, kBlock}}));
}

TEST(ContentSettingsNames, AreExact) {
  EXPECT_EQ(ContentSettingsTypeFromName("runInsecureContent"), Type::kMixedScript);
  EXPECT_EQ(ContentSettingsTypeFromName("autoplay"), Type::kAutoplay);
  EXPECT_EQ(ContentSettingsTypeFromName("Cookies"), std::nullopt);
  EXPECT_EQ(ContentSettingsTypeFromName("app_banner"), std::nullopt);
  EXPECT_EQ(ContentSettingsTypeName(static_cast<Type>(17)), "unknown");
  EXPECT_EQ(ContentSettingFromName("deny"), ContentSettingFromName("block"));
  EXPECT_EQ(ContentSettingFromName("ask"), std::nullopt);
  EXPECT_EQ(ContentSettingFromNumber(6), std::nullopt);
}

TEST(ContentSettingsPolicy, FramesOfOurOwnAreNeverBlocked) {
  const struct {
    const char* url;
    bool is_whitelisted;
  } kCases[] = {
      {"chrome://halvek/x", true},
      {"chrome-extension://halvek/", true},
      {"devtools://devtools/a.html", true},
      {"data:text/html,chromewebdata", true},
      {"file:///tmp/", true},
      {"file:///tmp/a.html", false},
      {"data:text/html,x", false},
      {"https://a.test/", false},
  };
  for (const auto& [url, is_whitelisted] : kCases) {
    EXPECT_EQ(ContentSettingsPolicy::IsWhitelistedForContentSettings(GURL(url)), is_whitelisted)
        << url;
  }
  EXPECT_EQ(ContentSettingsPolicy::OriginOrUrl(GURL("https://a.test:8/x?y")),
            GURL("https://a.test:8/"));
  EXPECT_EQ(ContentSettingsPolicy::OriginOrUrl(GURL("data:,x")), GURL("data:,x"));
}

}  // namespace
}  // namespace halvek
