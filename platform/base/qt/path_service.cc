/*
 * Answers a request for a well-known path from a map of overrides first, and otherwise from Qt's
 * standard locations or the program's own path. One mutex guards the map, and Get returns a copy,
 * so callers hold no reference into it. ExecutablePath stands apart from the map and takes no
 * lock.
 */
#include "platform/base/path_service.h"

#include <QStandardPaths>
#include <map>
#include <mutex>

#include "platform/base/files.h"

namespace base {
namespace {

std::mutex g_mutex;
std::map<PathKey, std::filesystem::path> g_overrides;

std::optional<std::filesystem::path> Standard(QStandardPaths::StandardLocation location) {
  const QString path = QStandardPaths::writableLocation(location);
  // Qt gives an empty string when it cannot determine the location.
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

// Get calls this with the mutex held, so nothing here may call PathService: the mutex is not
// recursive.
std::optional<std::filesystem::path> Provide(PathKey key) {
  switch (key) {
    case PathKey::kExecutable:
    case PathKey::kModule:
    case PathKey::kChildProcessExecutable:
      return ExecutablePath();
    case PathKey::kSourceRoot:
      // The first step only removes the file name: "/src/out/Release/app" gives "/src".
      return ExecutablePath().parent_path().parent_path().parent_path();
    case PathKey::kTemp:
      return Standard(QStandardPaths::TempLocation);
    case PathKey::kHome:
      return Standard(QStandardPaths::HomeLocation);
    case PathKey::kAppData:
      return Standard(QStandardPaths::GenericConfigLocation);
    case PathKey::kCache:
      return Standard(QStandardPaths::GenericCacheLocation);
    case PathKey::kDesktop:
      return Standard(QStandardPaths::DesktopLocation);
    case PathKey::kDocuments:
      return Standard(QStandardPaths::DocumentsLocation);
    case PathKey::kDownloads:
      return Standard(QStandardPaths::DownloadLocation);
    case PathKey::kMusic:
      return Standard(QStandardPaths::MusicLocation);
    case PathKey::kPictures:
      return Standard(QStandardPaths::PicturesLocation);
    case PathKey::kVideos:
      return Standard(QStandardPaths::MoviesLocation);
    case PathKey::kWidevineCdmAdapter:
      // Built from the program's real folder, even when kExecutable is overridden, and without
      // checking that the file exists.
      return ExecutablePath().parent_path() /
             "WidevineCdm/_platform_specific/linux_x64/libwidevinecdmadapter.so";
    // Keys such as kUserData end up here until they are overridden.
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::filesystem::path> PathService::Get(PathKey key) {
  std::lock_guard lock(g_mutex);
  const auto found = g_overrides.find(key);
  return found != g_overrides.end() ? found->second : Provide(key);
}

void PathService::Override(PathKey key, std::filesystem::path absolute_path) {
  std::lock_guard lock(g_mutex);
  g_overrides[key] = std::move(absolute_path);
}

bool PathService::OverrideAndCreate(PathKey key, const std::filesystem::path& folder) {
  if (!CreatePrivateDirectory(folder)) return false;
  std::error_code error;
  // Needs an existing folder, hence the creation first. It resolves links and relative paths, so a
  // later change of the working directory does not move the override.
  std::filesystem::path absolute = std::filesystem::canonical(folder, error);
  if (error) return false;
  // Override takes the mutex itself, so it must not be held here.
  Override(key, std::move(absolute));
  return true;
}

const std::filesystem::path& ExecutablePath() {
  // The link is read on the first call only, and later calls share the result.
  static const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe");
  return path;
}

}  // namespace base
