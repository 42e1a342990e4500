#include "halvek/utility/importer/firefox_formats.h"
#include "platform/base/logging.h"

// Any bytes: a value comes out whole, and no longer than what it was written as.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::optional<std::string> value =
      halvek::FindFirefoxStringPref(std::string_view(data, size), "k");
  if (value) CHECK(value->size() <= size);
  return 0;
}
