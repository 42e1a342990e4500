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

void RemoveAbandonedFolders(const fs::path& root) {
  std::error_code error;
  for (fs::directory_iterator entry(root, error); !error && entry != fs::directory_iterator();
       entry.increment(error)) {
    const auto owner = base::ParseInteger<pid_t>(entry->path().filename().native());
    if (owner && kill(*owner, 0) != 0) base::RemoveTree(entry->path());
  }
}

fs::path CreateStagingFolder() {
  const fs::path root =
      base::PathService::Get(base::PathKey::kUserData).value_or("") / "Incomplete Downloads";
  const fs::path folder = root / std::to_string(getpid());
  base::CreatePrivateDirectory(folder);
  base::FileThread().PostTask([root] { RemoveAbandonedFolders(root); });
  base::AtExit([folder] { base::FileThread().PostTask([folder] { base::RemoveTree(folder); }); });
  return folder;
}

void CopyAcrossDevices(const fs::path& file, const fs::path& target, std::stop_token stop,
                       std::error_code& error) {
  std::string copy = target.parent_path() / ".download-XXXXXX";
  if (!base::ScopedFd(mkostemp(copy.data(), O_CLOEXEC)))
    return error.assign(errno, std::generic_category());
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing, error);
  if (!error && !stop.stop_requested()) fs::rename(copy, target, error);
  base::RemoveTree(copy);
}

}  // namespace

fs::path GetStagingFile(uint32_t download_id) {
  static const fs::path folder = CreateStagingFolder();
  return folder / std::to_string(download_id);
}

bool MoveStagingFile(const fs::path& file, const fs::path& target, std::stop_token stop) {
  if (stop.stop_requested()) return false;
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  fs::rename(file, target, error);
  if (error == std::errc::cross_device_link) CopyAcrossDevices(file, target, stop, error);
  if (error) LOG(WARNING) << "Could not save a download as " << target << ": " << error.message();
  return !error && !stop.stop_requested();
}

}  // namespace content
