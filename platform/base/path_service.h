#pragma once

#include <filesystem>
#include <optional>

namespace base {

enum class PathKey {
  kExecutable,
  kModule,
  kChildProcessExecutable,
  kSourceRoot,  // Two levels above the executable's folder.
  kTemp,
  kHome,
  kAppData,
  kCache,  // The user's, for all programs.
  kDesktop,
  kDocuments,
  kDownloads,
  kMusic,
  kPictures,
  kVideos,
  kWidevineCdmAdapter,

  // These have a value only once they are overridden.
  kUserData,
  kUserCache,
  kExtensions,
  kPepperFlashSystemPlugin,
};

// Knows the well-known files and folders. Usable from any thread.
class PathService {
 public:
  static std::optional<std::filesystem::path> Get(PathKey key);
  static void Override(PathKey key, std::filesystem::path absolute_path);

  // Changes nothing, and answers false, when the folder neither exists nor can be created.
  static bool OverrideAndCreate(PathKey key, const std::filesystem::path& folder);
};

// Where the running program really is, whatever was overridden.
const std::filesystem::path& ExecutablePath();

}  // namespace base
