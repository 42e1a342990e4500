#include "ostrel/common/code_cache_file.h"
#include "platform/base/crypto.h"
#include "platform/base/logging.h"

// The digest refuses nearly every input as it is, so each is also tried sealed after the header.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string empty = ostrel::EncodeCodeCache({});
  const std::string body = empty.substr(0, empty.size() - 36) + std::string(bytes);
  for (const std::string& file : {std::string(bytes), body + base::Sha256(body)}) {
    if (const auto scripts = ostrel::DecodeCodeCache(file))
      CHECK(ostrel::DecodeCodeCache(ostrel::EncodeCodeCache(*scripts)).has_value());
  }
  return 0;
}
