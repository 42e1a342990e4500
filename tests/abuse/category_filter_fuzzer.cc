#include "platform/base/logging.h"
#include "platform/base/strings.h"
#include "platform/content/qt/tracing/category_filter.h"

// The first line is a tracing filter, the others categories that the engine lists.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::string_view input(data, size);
  const size_t line_end = std::min(input.find('\n'), input.size());
  std::vector<std::string> known =
      base::Split(input.substr(std::min(line_end + 1, input.size())), "\n");
  known.insert(known.end(), {"base", "cc", "disabled-by-default-renderer.scheduler.debug", "v8"});
  const std::string safe = content::MakeSafeCategoryFilter(input.substr(0, line_end), known);
  if (safe == "-*") return 0;
  // Plain names only, which the engine cannot read as anything but themselves.
  for (const std::string& name : base::Split(safe, ",")) {
    CHECK(!name.empty() && name.find_first_of("*?\\ -") != 0 &&
          name.find_first_of("*?\\ \t\r\n") == std::string::npos);
    CHECK(name != "base" && name != "cc" && name != "disabled-by-default-renderer.scheduler.debug");
  }
  return 0;
}
