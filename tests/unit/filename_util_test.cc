#include "platform/net/filename_util.h"

#include <gtest/gtest.h>

namespace net {
namespace {

TEST(GenerateFileName, GivesOneHarmlessStepOfAPath) {
  const struct {
    std::string suggested, mime_type, expected;
  } kCases[] = {
      {"größe 1.txt", "image/png", "größe 1.txt"},
      {"../../etc/passwd.", "", "_.._etc_passwd"},
      {" .bashrc", "application/octet-stream", "bashrc"},
      {"..", "", "download"},
      {"picture", "image/png", "picture.png"},
      {"a\n\u202Efdp.sh", "", "a__fdp.sh"},
      {std::string(300, 'a') + ".txt", "", std::string(251, 'a') + ".txt"},
      {std::string(252, 'a') + "😀", "", std::string(252, 'a')},
  };
  for (const auto& [suggested, mime_type, expected] : kCases)
    EXPECT_EQ(GenerateFileName(suggested, mime_type), expected);
}

}  // namespace
}  // namespace net
