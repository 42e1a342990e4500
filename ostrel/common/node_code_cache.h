#pragma once

#include <filesystem>
#include <string_view>

namespace ostrel {

// Debian's libnode carries no compiled form of Node's own scripts, so every start compiled them
// all, eagerly, for some 20 ms before the application's first line and as many in its first
// requires. This keeps what V8 compiled in a file of the cache folder, once the scripts have run,
// so with the functions that they ran, and hands it to Node's loader of the next start's
// environment. V8 refuses, script by script, what another V8 or other
// flags compiled; the file is named after libnode and `flags` so that such a start writes its own.
class NodeCodeCache {
 public:
  // Before the environment is created. `folder` is made when the file is first written.
  static void Enable(const std::filesystem::path& folder, std::string_view flags);

  // Only the environment that is created while one of these lives reads and fills the file.
  class ScopedEnvironment {
   public:
    ScopedEnvironment();
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  };

  enum class Scripts { kMissing, kAll };
  // Takes what V8 has compiled of the scripts, or only of those that the file lacks, on the
  // environment's thread, which this must be called on, and writes them to the file on the file
  // thread. Whether there was anything to write.
  static bool Save(Scripts which);
};

}  // namespace ostrel
