/*
 * Copies a byte range of an open file into a uniquely named file in a folder shared by the
 * process. The folder is made on first use and removed at exit; each file is deleted by its
 * object's destructor.
 */
#include "ostrel/common/asar/scoped_temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "platform/base/files.h"
#include "platform/base/process.h"

namespace asar {
namespace {

constexpr uint64_t kChunkSize = 1 << 20;

std::optional<std::filesystem::path> GetPrivateFolder() {
  static std::mutex mutex;
  static std::optional<std::filesystem::path> folder;

  std::lock_guard lock(mutex);
  // The folder may have been removed while the process runs, in which case another is made.
  if (folder && base::DirectoryExists(*folder)) return folder;
  folder = base::CreateTemporaryDirectory("halvek-asar-");
  if (!folder) return std::nullopt;
  // Captures the path by value, since `folder` may name a different one by then.
  base::AtExit([created = *folder] {
    std::error_code error;
    std::filesystem::remove_all(created, error);
  });
  return folder;
}

}  // namespace

ScopedTemporaryFile::~ScopedTemporaryFile() {
  if (!path_.empty()) unlink(path_.c_str());
}

bool ScopedTemporaryFile::InitFromFile(int source_fd, const std::string& extension, uint64_t offset,
                                       uint64_t size) {
  const auto folder = GetPrivateFolder();
  if (!folder) return false;
  std::string name = *folder / ("XXXXXX" + extension);
  // The suffix length keeps the extension intact: for ".node" only the X's of "XXXXXX.node" are
  // replaced.
  const base::ScopedFd file(mkostemps(name.data(), extension.size(), O_CLOEXEC));
  if (!file) return false;
  // Set before copying, so that the destructor also removes a partial file.
  path_ = name;

  for (uint64_t copied = 0; copied < size; copied += kChunkSize) {
    const auto chunk =
        base::ReadAt(source_fd, offset + copied, std::min(kChunkSize, size - copied));
    if (!chunk || !base::WriteAll(file.get(), *chunk)) return false;
  }
  return true;
}

}  // namespace asar
