#include "sanvo/browser/browser_context.h"

#include <gtest/gtest.h>

#include "halvek/browser/halvek_plugin_service_filter.h"
#include "ostrel/browser/ostrel_speech_recognition_manager_delegate.h"

namespace {

TEST(PartitionNameTest, IsAFolderOfItsOwnInsidePartitions) {
  const std::pair<const char*, const char*> cases[] = {
      {"Foo Bar", "foo%20bar"},
      {"a/b.c-d_e", "a/b.c-d_e"},
      {"50%:é\\\n", "50%25%3A%C3%A9%5C%0A"},
      {"..", "%2E%2E"},
      {".", "%2E"},
      {"a/../../b", "a%2F%2E%2E%2F%2E%2E%2Fb"},
      {"/etc", "%2Fetc"},
      {"a/", "a%2F"},
  };
  for (const auto& [partition, folder] : cases)
    EXPECT_EQ(sanvo::MakePartitionName(partition), folder);
}

TEST(PluginServiceFilterTest, LeavesAllButPagelessRequestsToTheEngine) {
  using Filter = halvek::HalvekPluginServiceFilter;
  const GURL site("https://a.test/");
  EXPECT_TRUE(Filter::IsPluginAvailable({}, GURL("about:blank"), {}));
  EXPECT_FALSE(Filter::IsPluginAvailable({}, site, {}));
  EXPECT_FALSE(Filter::IsPluginAvailable(site, {}, {}));
}

TEST(SpeechRecognitionTest, IsAllowedAtOnce) {
  bool allowed = false;
  ostrel::OstrelSpeechRecognitionManagerDelegate().CheckRecognitionIsAllowed(
      1, [&](bool ask_user, bool is_allowed) { allowed = is_allowed; });
  EXPECT_TRUE(allowed);
}

}  // namespace
