#include "ostrel/common/code_cache_file.h"

#include <gmock/gmock.h>

#include "platform/base/crypto.h"

namespace ostrel {
namespace {

const std::vector<CompiledScript> kScripts = {
    {"internal/bootstrap/node", {1, 2, 3, 0, 255}},
    {"path", std::vector<uint8_t>(70000, 7)},
};

TEST(CodeCacheFile, GivesBackWhatItKept) {
  EXPECT_THAT(DecodeCodeCache(EncodeCodeCache(kScripts)), testing::Optional(kScripts));
  EXPECT_THAT(DecodeCodeCache(EncodeCodeCache({})), testing::Optional(testing::IsEmpty()));
}

TEST(CodeCacheFile, RefusesAFileThatWasCutOrChanged) {
  const std::string file = EncodeCodeCache(kScripts);
  // The digest over a body that is well formed, but not what was written.
  const auto resealed = [](std::string body) { return body + base::Sha256(body); };
  const std::string body = file.substr(0, file.size() - 32);
  const std::string header = body.substr(0, body.find('\n') + 1);
  const std::string kCases[] = {
      "",
      file.substr(0, file.size() - 1),
      file.substr(0, 100),
      file + "x",
      std::string(file).replace(file.size() / 2, 1, "?"),
      std::string(file).replace(file.size() - 1, 1, "?"),
      resealed("other magic\n" + body.substr(header.size())),
      // A count or a size beyond what follows.
      resealed(header + std::string("\x03\0\0\0", 4) + body.substr(header.size() + 4)),
      resealed(header + std::string("\xff\xff\xff\x7f", 4)),
      resealed(body.substr(0, body.size() - 1)),
      resealed(body + "x"),
      // An empty name or an empty script.
      resealed(header + std::string("\x01\0\0\0\0\0\0\0\x01\0\0\0x", 13)),
      resealed(header + std::string("\x01\0\0\0\x01\0\0\0x\0\0\0\0", 13)),
  };
  for (const std::string& broken : kCases)
    EXPECT_EQ(DecodeCodeCache(broken), std::nullopt)
        << testing::PrintToString(broken.substr(0, 40));
}

}  // namespace
}  // namespace ostrel
