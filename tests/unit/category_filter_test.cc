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
      {"*user*,?8,*.*.*", "blink.user_timing,v8"},
      {" blink , base ", "blink"},
      {"base", "-*"},
      {"nothing*", "-*"},
      {"renderer.only,v8", "v8,renderer.only"},
      {"disabled-by-default-*",
       "blink,blink.user_timing,gpuTest,netDebug,v8,viz,"
       "disabled-by-default-v8.gc"},
      {"v8,disabled-by-default-*", "v8,disabled-by-default-v8.gc"},
      // A backslash makes the next character plain, as in the engine.
      {R"(bas\e,c\c,\b\l\i\n\k)", "blink"},
      {R"(-\v8,-b*)", "gpuTest,netDebug,viz"},
      {R"(v\?,b\*)", "-*"},
      // What the engine would trim, split or read as a removal or a pattern is no name.
      {R"(\ base,\-v8,\,x\\)", "-*"},
  };
  for (const auto& [filter, safe] : cases)
    EXPECT_EQ(MakeSafeCategoryFilter(filter, known), safe) << filter;

  // Trying every split of a name between the stars would take years.
  EXPECT_EQ(MakeSafeCategoryFilter(std::string(5000, '*') + "q", known), "-*");
  EXPECT_EQ(MakeSafeCategoryFilter(std::string(5000, '*') + "*8", known), "v8");
}

}  // namespace
}  // namespace content
