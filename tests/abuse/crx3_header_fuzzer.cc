#include <string>

#include "platform/base/logging.h"
#include "platform/net/crx3_file.h"

// A downloaded package. Without the key's signature nothing may pass.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::string hash(32, '\x5a');
  const net::Crx3File file = net::VerifyCrx3File({data, size}, hash);
  CHECK(!file.error.empty() && file.archive.empty());
  return 0;
}
