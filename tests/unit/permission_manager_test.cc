#include <gmock/gmock.h>

#include "chromium_src/chrome/common/pref_names.h"
#include "halvek/browser/halvek_permission_manager.h"

namespace halvek {
namespace {

using enum content::PermissionStatus;
using enum content::PermissionType;

class PermissionManagerTest : public testing::Test {
 protected:
  PermissionManagerTest() {
    pref_registry_.Register(prefs::kContentSettingsExceptions, base::DictionaryValue());
    pref_registry_.Register(prefs::kDefaultContentSettings, base::DictionaryValue());
  }

  base::PrefRegistry pref_registry_;
  base::PrefService prefs_{pref_registry_, std::make_unique<base::PrefStore>()};
  HostContentSettingsMap content_settings_{prefs_};
  HalvekPermissionManager manager_{content_settings_};
};

TEST_F(PermissionManagerTest, AsksForEachOfSeveralPermissions) {
  std::map<content::PermissionType, HalvekPermissionManager::StatusCallback> asked;
  manager_.SetPermissionRequestHandler(
      [&](const GURL&, const GURL&, auto type, auto respond) { asked[type] = respond; });

  std::vector<HalvekPermissionManager::Statuses> answers;
  manager_.RequestPermissions({kMidiSysex, kGeolocation}, nullptr, GURL("https://site.test/"),
                              [&](const auto& statuses) { answers.push_back(statuses); });
  asked.at(kGeolocation)(kGranted);
  asked.at(kGeolocation)(kDenied);
  EXPECT_TRUE(answers.empty());
  asked.at(kMidiSysex)(kDenied);
  EXPECT_THAT(answers, testing::ElementsAre(testing::ElementsAre(kDenied, kGranted)));
}

TEST_F(PermissionManagerTest, ContentSettingsAnswerFirst) {
  using Type = ContentSettingsType;
  content_settings_.SetContentSetting("site.test", "*", Type::kGeolocation, "",
                                      ContentSetting::kBlock);
  content_settings_.SetContentSetting("*", "*", Type::kNotifications, "", ContentSetting::kAllow);
  content_settings_.SetContentSetting("*", "*", Type::kMediaStreamMic, "", ContentSetting::kAllow);
  std::vector<content::PermissionType> asked;
  manager_.SetPermissionRequestHandler([&](const GURL&, const GURL&, auto type, auto respond) {
    asked.push_back(type);
    respond(kGranted);
  });

  std::vector<HalvekPermissionManager::Statuses> answers;
  for (const char* origin : {"https://site.test/", "https://other.test/"}) {
    manager_.RequestPermissions({kGeolocation, kNotifications, kMedia}, nullptr, GURL(origin),
                                [&](const auto& statuses) { answers.push_back(statuses); });
  }
  EXPECT_THAT(answers, testing::ElementsAre(testing::ElementsAre(kDenied, kGranted, kGranted),
                                            testing::ElementsAre(kGranted, kGranted, kGranted)));
  // The camera has no rule, and geolocation none for the other site.
  EXPECT_THAT(asked, testing::ElementsAre(kMedia, kGeolocation, kMedia));
}

}  // namespace
}  // namespace halvek
