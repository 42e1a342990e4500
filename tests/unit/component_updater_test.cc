#include <gtest/gtest.h>

#include "halvek/browser/component_updater/update_protocol.h"
#include "halvek/browser/component_updater/widevine_cdm_component_installer.h"
#include "platform/net/zip_unpacker.h"

namespace component_updater {
namespace {

TEST(VersionTest, ParsesDottedNumbersAndOrdersThem) {
  for (const std::string_view bad : {"", "1.", ".1", "1..2", "1.2.3.4.5", "1.-2", "1.2a", " 1"})
    EXPECT_FALSE(Version::Parse(bad)) << bad;
  EXPECT_EQ(Version::Parse("01.2.0")->ToString(), "1.2.0");
  EXPECT_LT(*Version::Parse("1.2.0"), *Version::Parse("1.10"));
  EXPECT_LT(*Version::Parse("1.2"), *Version::Parse("1.2.0"));
}

TEST(UpdateResponseTest, TakesOnlyWholeUpdatesFromTheProtocol) {
  const std::string hash(64, 'a');
  const auto app = [&](std::string check) {
    return ")]}'\n{\"response\":{\"protocol\":\"3.1\",\"app\":[{\"appid\":\"x\",\"status\":\"ok\","
           "\"updatecheck\":" +
           check + "}]}}";
  };
  const auto update = [&](std::string codebase, std::string name, std::string digest) {
    return app("{\"status\":\"ok\",\"urls\":{\"url\":[{\"codebase\":\"" + codebase +
               "\"}]},\"manifest\":{\"version\":\"1.2\",\"packages\":{\"package\":[{\"name\":\"" +
               name + "\",\"hash_sha256\":\"" + digest + "\"}]}}}");
  };
  const auto good = ParseUpdateResponse(update("http://h/", "c.crx3", hash));
  ASSERT_TRUE(good && good->size() == 1);
  EXPECT_TRUE(good->front().has_update);
  EXPECT_EQ(good->front().version, "1.2");
  EXPECT_EQ(good->front().codebases, std::vector<std::string>{"http://h/"});

  const struct {
    std::string text;
    std::string status;
  } refused[] = {
      {app("{\"status\":\"noupdate\"}"), "noupdate"},
      {update("file:///", "c.crx3", hash), "error-unknownApplication"},
      {update("http://h/", "../c.crx3", hash), "error-unknownApplication"},
      {update("http://h/", "c.crx3", "abc"), "error-unknownApplication"},
  };
  for (const auto& [text, status] : refused) {
    const auto checks = ParseUpdateResponse(text);
    ASSERT_TRUE(checks && checks->size() == 1) << text;
    EXPECT_FALSE(checks->front().has_update) << text;
    EXPECT_EQ(checks->front().status, status) << text;
  }
  for (const std::string_view text :
       {"", "{}", "{\"response\":{\"protocol\":\"3.0\",\"app\":[]}}", "[1, 2"})
    EXPECT_FALSE(ParseUpdateResponse(text)) << text;
}

TEST(WidevineCdmTest, AcceptsOnlyTheVersionsThatThisEngineSpeaks) {
  const auto manifest = [](base::Value interfaces) {
    return base::Value{{"x-cdm-module-versions", "4"},
                       {"x-cdm-interface-versions", std::move(interfaces)},
                       {"x-cdm-host-versions", "9, 11"}};
  };
  EXPECT_TRUE(IsCompatibleCdmManifest(manifest("10")));
  EXPECT_TRUE(IsCompatibleCdmManifest(manifest("8, 10")));
  EXPECT_TRUE(IsCompatibleCdmManifest(manifest(",10,")));
  EXPECT_FALSE(IsCompatibleCdmManifest(manifest("8")));
  EXPECT_FALSE(IsCompatibleCdmManifest(manifest("10a")));
  EXPECT_FALSE(IsCompatibleCdmManifest(manifest(10)));
  EXPECT_FALSE(IsCompatibleCdmManifest({{"x-cdm-interface-versions", "10"}}));
}

TEST(ZipEntryTest, KeepsEntriesInsideTheirFolder) {
  for (const std::string_view safe : {"manifest.json", "a/b.txt", "a/", "..a", "a..b/c"})
    EXPECT_TRUE(net::IsSafeZipEntryName(safe)) << safe;
  using namespace std::string_view_literals;
  for (const std::string_view unsafe :
       {""sv, "/etc/passwd"sv, "../x"sv, "a/../../x"sv, "a/.."sv, "a\\b"sv, "a\0b"sv})
    EXPECT_FALSE(net::IsSafeZipEntryName(unsafe)) << unsafe;
}

}  // namespace
}  // namespace component_updater
