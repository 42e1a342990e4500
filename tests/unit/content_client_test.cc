#include <gtest/gtest.h>

#include "ostrel/app/ostrel_content_client.h"

namespace ostrel {
namespace {

TEST(PepperFlashInfo, PadsTheVersionToFourParts) {
  const struct {
    const char* given;
    const char* version;
    const char* description;
  } kCases[] = {
      {"", "11.2.999.999", "Shockwave Flash 11.2 r999"},
      {"24.0", "24.0.999.999", "Shockwave Flash 24.0 r999"},
      {"32. .1", "32.1.999.999", "Shockwave Flash 32.1 r999"},
      {"1.2.3.4.5", "1.2.3.4.5", "Shockwave Flash 1.2 r3"},
  };
  for (const auto& [given, version, description] : kCases) {
    const content::PepperPluginInfo info = CreatePepperFlashInfo("/flash.so", given);
    EXPECT_EQ(info.version, version);
    EXPECT_EQ(info.description, description);
  }
}

}  // namespace
}  // namespace ostrel
