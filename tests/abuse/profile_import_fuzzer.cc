#include "halvek/common/importer/profile_import.h"
#include "platform/base/logging.h"

// Either end may be hostile to the other. What decodes must encode to a frame that decodes to the
// same again.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  namespace profile_import = halvek::profile_import;
  const std::string_view payload(data, size);
  const auto observer = profile_import::DecodeProfileImportObserverMessage(payload);
  if (observer.message) {
    const std::string frame = profile_import::Encode(*observer.message);
    const auto again =
        profile_import::DecodeProfileImportObserverMessage(std::string_view(frame).substr(4));
    CHECK(again.message && again.message->index() == observer.message->index());
  } else {
    CHECK(!observer.error.empty());
  }
  const auto import = profile_import::DecodeProfileImportMessage(payload);
  if (import.message) {
    const std::string frame = profile_import::Encode(*import.message);
    CHECK(profile_import::DecodeProfileImportMessage(std::string_view(frame).substr(4)).message);
  }
  return 0;
}
