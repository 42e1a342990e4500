/*
 * Checks three separate rules: how a partition's name becomes a folder name, which requests the
 * plugin filter lets through, and that speech recognition is allowed without delay.
 */
#include "sanvo/browser/browser_context.h"

#include <gtest/gtest.h>

#include "halvek/browser/halvek_plugin_service_filter.h"
#include "ostrel/browser/ostrel_speech_recognition_manager_delegate.h"

namespace {

TEST(PartitionNameTest, IsAFolderOfItsOwnInsidePartitions) {
  const std::string a255(255, 'a');
  std::string cjk;
  // Each of these characters takes 3 bytes in UTF-8 and 9 characters once escaped, so 40 make 360,
  // over the limit of 255. The start that is kept has at most 128 characters and never splits an
  // escape: 14 times 9 is 126.
  for (int i = 0; i < 40; ++i) cjk += "中";
  std::string escaped_cjk;
  for (int i = 0; i < 14; ++i) escaped_cjk += "%E4%B8%AD";
  // A slash survives only between plain names. With an empty, "." or ".." part every slash is
  // escaped, so the result is one folder that cannot lead out of its parent.
  const std::pair<std::string, std::string> cases[] = {
      {"Foo Bar", "foo%20bar"},
      {"a/b.c-d_e", "a/b.c-d_e"},
      {"50%:é\\\n", "50%25%3A%C3%A9%5C%0A"},
      {"..", "%2E%2E"},
      {".", "%2E"},
      {"a/../../b", "a%2F%2E%2E%2F%2E%2E%2Fb"},
      {"/etc", "%2Fetc"},
      {"a/", "a%2F"},
      // Names whose folders the file system takes keep them.
      {a255, a255},
      {"x/" + a255, "x/" + a255},
      // Longer ones get a start and a hash, which must never change.
      {std::string(256, 'A'),
       std::string(128, 'a') + "#02d7160d77e18c6447be80c2e355c7ed4388545271702c50253b0914c65ce5fe"},
      {cjk, escaped_cjk + "#9540e4207a35b28c15bd032ae9173e4437a8daaa94d70bb00561646f5af73faa"},
      {"x/" + std::string(300, 'b'),
       "x%2F" + std::string(124, 'b') +
           "#0390a8cce03af1f1ec15ef1db828f1986fb33f4384450c8c82880dece5515f6a"},
  };
  for (const auto& [partition, folder] : cases)
    EXPECT_EQ(sanvo::MakePartitionName(partition), folder) << partition;
}

TEST(PluginServiceFilterTest, LeavesAllButPagelessRequestsToTheEngine) {
  using Filter = halvek::HalvekPluginServiceFilter;
  const GURL site("https://a.test/");
  // True needs an empty first address together with about:blank as the second; a site in either
  // place gives false.
  EXPECT_TRUE(Filter::IsPluginAvailable({}, GURL("about:blank"), {}));
  EXPECT_FALSE(Filter::IsPluginAvailable({}, site, {}));
  EXPECT_FALSE(Filter::IsPluginAvailable(site, {}, {}));
}

TEST(SpeechRecognitionTest, IsAllowedAtOnce) {
  bool allowed = false;
  // The flag is read right after the call, so the callback has to run before the call returns.
  ostrel::OstrelSpeechRecognitionManagerDelegate().CheckRecognitionIsAllowed(
      1, [&](bool ask_user, bool is_allowed) { allowed = is_allowed; });
  EXPECT_TRUE(allowed);
}

}  // namespace
