#include <filesystem>

#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/net/zip_unpacker.h"

// An archive from a package. Whatever it holds lands below the folder, or nothing does.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const std::filesystem::path folder = *base::CreateTemporaryDirectory("zip-fuzz-");
  const std::filesystem::path into = folder / "into";
  const auto error = net::UnpackZip({data, size}, into);
  CHECK(error.has_value() != base::PathExists(into));
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    CHECK(entry.path() == into);
  base::RemoveTree(into);
  return 0;
}
