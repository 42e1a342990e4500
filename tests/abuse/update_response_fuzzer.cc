#include "halvek/browser/component_updater/update_protocol.h"
#include "platform/base/logging.h"

// What an update server answers.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const auto checks = component_updater::ParseUpdateResponse({data, size});
  if (!checks) return 0;
  for (const component_updater::UpdateCheck& check : *checks) {
    if (!check.has_update) continue;
    // What a download is made of stays within the server's folder.
    CHECK(component_updater::Version::Parse(check.version));
    CHECK(!check.codebases.empty() && check.hash_sha256.size() == 64);
    CHECK(check.package_name.find('/') == std::string::npos);
  }
  return 0;
}
