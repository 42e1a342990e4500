#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ostrel/common/asar/archive.h"
#include "platform/base/files.h"

// Usable from any thread.
namespace asar {

struct ArchivePath {
  std::filesystem::path archive;
  std::filesystem::path inner;
};

// Splits at the deepest component that ends in ".asar", in any case. The path of an archive
// itself is not split.
std::optional<ArchivePath> GetAsarArchivePath(const std::filesystem::path& full_path);

// Null for a missing or broken archive. One that opens stays open until the process ends.
std::shared_ptr<Archive> GetOrCreateAsarArchive(const std::filesystem::path& path);

// Reads a whole regular file of at most `max_size` bytes, whether it lies in an archive or not.
base::ReadFileResult ReadFileToString(const std::filesystem::path& path, size_t max_size);

}  // namespace asar
