#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

namespace asar {

// A file in a folder that only this user can enter. It is deleted with the object, or at exit.
class ScopedTemporaryFile {
 public:
  ScopedTemporaryFile() = default;
  ScopedTemporaryFile(ScopedTemporaryFile&& other) : path_(std::exchange(other.path_, {})) {}
  ~ScopedTemporaryFile();

  // Creates the file as a copy of a range of `source_fd`. `extension` includes its dot.
  bool InitFromFile(int source_fd, const std::string& extension, uint64_t offset, uint64_t size);

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace asar
