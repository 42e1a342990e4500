#include "platform/content/qt/network/post_data.h"

#include <gmock/gmock.h>

namespace content {
namespace {

TEST(PostData, TakesTheEnginesTextBackToBytes) {
  using namespace std::string_literals;
  const std::string form = "multipart/form-data; boundary=\"b\"";
  const struct {
    std::string text;
    std::optional<std::string> bytes;
    std::string type = "application/octet-stream";
  } kCases[] = {
      {"plain\r\n", "plain\r\n"},
      {"\u00e9\u00ff\0A"s, "\xe9\xff\0A"s},
      {"\u00c3(\u0001", "\xc3(\x01"},
      {"\u0089PNG\r\n", "\x89PNG\r\n"},
      {"caf\u00e9\n", "caf\u00e9\n"},
      {"\u4e2d\u00e9\0"s, "\u4e2d\u00e9\0"s},
      // Latin-1 bytes that make UTF-8 are not what the engine gives for them.
      {"\u00c3\u00a9\0"s, "\u00c3\u00a9\0"s},
      // A file between text in another script.
      {"--b\r\nname: \u4e2d\r\n\r\n\u00e9\0\r\n--b\r\n\r\n\u4e2d\u00e9\r\n--b--"s,
       "--b\r\nname: \u4e2d\r\n\r\n\xe9\0\r\n--b\r\n\r\n\u4e2d\u00e9\r\n--b--"s, form},
      {"--b\r\n\u00e9\0"s, "--b\r\n\xe9\0"s, form},
      {"\u4e2d\u00e9\0"s, "\u4e2d\u00e9\0"s, "Multipart/x; boundary=\u00e9"},
      // A file from disk, which the engine leaves out, and no file at all.
      {"--b\r\nd: filename=\"a\"\r\n\r\n\r\n--b--", std::nullopt, form},
      {"--b\r\nd: filename=\"\"\r\n\r\n\r\n--b--", "--b\r\nd: filename=\"\"\r\n\r\n\r\n--b--",
       form},
  };
  for (const auto& [text, bytes, type] : kCases)
    EXPECT_EQ(PostDataToBytes(text, type), bytes) << text;
}

}  // namespace
}  // namespace content
