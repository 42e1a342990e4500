#include "platform/content/qt/tracing/category_filter.h"

#include <gtest/gtest.h>

namespace content {
namespace {

TEST(CategoryFilterTest, NamesEachCategoryAFilterEnablesButTheFatalOnes) {
  const std::vector<std::string> known = {"base",
                                          "blink",
                                          "blink.user_timing",
                                          "cc",
                                          "gpuTest",
                                          "netDebug",
                                          "v8",
                                          "viz",
                                          "disabled-by-default-v8.gc",
                                          "disabled-by-default-renderer.scheduler.debug"};
  const struct {
    const char* filter;
    const char* safe;
  } cases[] = {
      {"", "blink,blink.user_timing,v8,viz"},
      {"*", "blink,blink.user_timing,gpuTest,netDebug,v8,viz"},
      {"*,-base", "blink,blink.user_timing,gpuTest,netDebug,v8,viz"},
      {"-blink*, -v8", "gpuTest,netDebug,viz"},
      {"b?se,bl*k", "blink"},
      {" blink , base ", "blink"},
      {"base", "-*"},
      {"nothing*", "-*"},
      {"renderer.only,v8", "v8,renderer.only"},
      {"disabled-by-default-*",
       "blink,blink.user_timing,gpuTest,netDebug,v8,viz,"
       "disabled-by-default-v8.gc"},
      {"v8,disabled-by-default-*", "v8,disabled-by-default-v8.gc"},
  };
  for (const auto& [filter, safe] : cases)
    EXPECT_EQ(MakeSafeCategoryFilter(filter, known), safe) << filter;
}

}  // namespace
}  // namespace content
