#include "platform/base/logging.h"
#include "platform/base/strings.h"
#include "platform/os/linux/crash/crash_request.h"

// What a crashing process sends the crash service.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const auto keys = os::crash::DecodeRequestKeys({data, size});
  if (!keys) return 0;
  CHECK(keys->size() <= os::crash::kMaxKeys);
  // Each key becomes one line of a file.
  for (const auto& [name, value] : *keys) {
    CHECK(!name.empty() && base::IsValidUtf8(name) && base::IsValidUtf8(value));
    CHECK((name + value).find_first_of("\r\n") == std::string::npos);
  }
  return 0;
}
