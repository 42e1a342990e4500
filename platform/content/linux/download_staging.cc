#include "platform/content/linux/download_staging.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/path_service.h"
#include "platform/base/process.h"
#include "platform/base/strings.h"

namespace content {
namespace {

namespace fs = std::filesystem;

void RemoveTree(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

void RemoveAbandonedFolders(const fs::path& root) {
  std::error_code error;
  for (fs::directory_iterator entry(root, error); !error && entry != fs::directory_iterator();
       entry.increment(error)) {
    const auto owner = base::ParseInteger<pid_t>(entry->path().filename().native());
    if (owner && kill(*owner, 0) != 0) RemoveTree(entry->path());
  }
}

fs::path CreateStagingFolder() {
  const fs::path root =
      base::PathService::Get(base::PathKey::kUserData).value_or("") / "Incomplete Downloads";
  const fs::path folder = root / std::to_string(getpid());
  base::CreatePrivateDirectory(folder);
  base::FileThread().PostTask([root] { RemoveAbandonedFolders(root); });
  base::AtExit([folder] { base::FileThread().PostTask([folder] { RemoveTree(folder); }); });
  return folder;
}

bool CopyAcrossDevices(const fs::path& file, const fs::path& target, std::error_code& error) {
  std::string copy = target.parent_path() / ".download-XXXXXX";
  if (!base::ScopedFd(mkostemp(copy.data(), O_CLOEXEC))) return false;
  if (fs::copy_file(file, copy, fs::copy_options::overwrite_existing, error))
    fs::rename(copy, target, error);
  if (error) RemoveTree(copy);
  return !error;
}

}  // namespace

fs::path GetStagingFile(uint32_t download_id) {
  static const fs::path folder = CreateStagingFolder();
  return folder / std::to_string(download_id);
}

bool MoveStagingFile(const fs::path& file, const fs::path& target) {
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  fs::rename(file, target, error);
  if (!error || (error == std::errc::cross_device_link && CopyAcrossDevices(file, target, error)))
    return true;
  LOG(WARNING) << "Could not save a download as " << target << ": " << error.message();
  return false;
}

void DiscardStagingFile(const fs::path& file) { RemoveTree(file); }

}  // namespace content
