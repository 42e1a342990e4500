#include "halvek/utility/importer/importer_list.h"

#include <gtest/gtest.h>

#include "platform/base/files.h"

namespace halvek {
namespace {

class ImporterListTest : public testing::Test {
 protected:
  ~ImporterListTest() override { base::RemoveTree(home_); }

  void Write(const std::filesystem::path& relative, std::string_view contents = "") {
    std::filesystem::create_directories((home_ / relative).parent_path());
    base::WriteFileAtomically(home_ / relative, contents);
  }

  std::vector<std::tuple<std::string, int, std::string, int>> Detect(bool interactive = false) {
    std::vector<std::tuple<std::string, int, std::string, int>> found;
    for (const SourceProfile& profile :
         DetectSourceProfiles({.config = home_ / ".config", .home = home_}, "en-US", interactive)) {
      const std::string path =
          profile.source_path.empty() ? "" : profile.source_path.lexically_relative(home_).string();
      found.emplace_back(profile.importer_name, static_cast<int>(profile.importer_type), path,
                         profile.services_supported);
    }
    return found;
  }

  const std::filesystem::path home_ = *base::CreateTemporaryDirectory("halvek-test-");
};

TEST_F(ImporterListTest, FindsChromeFamilyProfilesByTheirFiles) {
  // No "Local State": its "Default" profile alone.
  Write(".config/google-chrome/Default/History");
  Write(".config/google-chrome/Default/Network/Cookies");
  // "Local State" lists the profiles, by id; one without any of the files is none.
  Write(".config/chromium/Local State", R"({"profile": {"info_cache": {
    "Profile 2": {"name": "Work"}, "Default": {"name": "Me"}, "Empty": {"name": "E"},
    "../../escape": {"name": "X"}, "odd": 5}}})");
  Write(".config/chromium/Default/Bookmarks");
  Write(".config/chromium/Profile 2/Login Data");
  Write(".config/chromium/Empty/Preferences");
  Write("escape/History");
  // Not valid JSON: nothing from that folder, though "Default" exists.
  Write(".config/google-chrome-unstable/Local State", "{");
  Write(".config/google-chrome-unstable/Default/History");

  using Found = std::vector<std::tuple<std::string, int, std::string, int>>;
  EXPECT_EQ(Detect(), (Found{
                          {"Chrome Default", 1, ".config/google-chrome/Default", 5},
                          {"Chromium Me", 1, ".config/chromium/Default", 2},
                          {"Chromium Work", 1, ".config/chromium/Profile 2", 8},
                      }));
  EXPECT_EQ(std::get<1>(Detect(true).back()), 5);
  EXPECT_EQ(std::get<3>(Detect(true).back()), 2);
}

TEST_F(ImporterListTest, FindsFirefoxsDefaultProfileFromVersion3On) {
  Write(".mozilla/firefox/profiles.ini",
        "[Profile0]\nName=other\nIsRelative=1\nPath=abc.other\n\n"
        "[Profile1]\nName=default\nIsRelative=1\nPath=xyz.default\nDefault=1\n");
  Write(".mozilla/firefox/abc.other/prefs.js");
  Write(".mozilla/firefox/xyz.default/compatibility.ini",
        "[Compatibility]\r\nLastVersion=115.0_20230710165010/20230710165010\r\n"
        "LastPlatformDir=/usr/lib/firefox-esr\r\n");
  using Found = std::vector<std::tuple<std::string, int, std::string, int>>;
  EXPECT_EQ(Detect(), (Found{{"Mozilla Firefox", 2, ".mozilla/firefox/xyz.default", 95}}));

  Write(".mozilla/firefox/xyz.default/compatibility.ini", "[Compatibility]\nLastVersion=2.0\n");
  EXPECT_EQ(Detect(), Found{});
}

}  // namespace
}  // namespace halvek
