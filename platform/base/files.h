#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The functions of std::filesystem throw unless they are given an error code. These never do.
namespace base {

// Owns a file descriptor.
class ScopedFd {
 public:
  explicit ScopedFd(int fd = -1) : fd_(fd) {}
  ScopedFd(ScopedFd&& other) noexcept : fd_(other.Release()) {}
  ScopedFd& operator=(ScopedFd other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~ScopedFd();

  explicit operator bool() const { return fd_ >= 0; }
  int get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

bool PathExists(const std::filesystem::path& path);
bool DirectoryExists(const std::filesystem::path& path);

// The file that `relative` names below `root`, with every link followed, if it lies inside `root`
// and exists. Absolute paths and ".." that lead out, by name or through a link, give nothing.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                                   std::string_view relative);

// Creates the folder and its missing parents, open to this user only. True if it exists afterwards.
bool CreatePrivateDirectory(const std::filesystem::path& path);

// A new folder in the temporary folder, open to this user only. The caller removes it.
std::optional<std::filesystem::path> CreateTemporaryDirectory(std::string_view prefix);

// A new empty file in the temporary folder, open to this user only.
std::optional<std::filesystem::path> CreateTemporaryFile(std::string_view prefix);

// Removes a file, or a folder with all that is in it, as far as it can.
void RemoveTree(const std::filesystem::path& path);

// The bytes of a file, or why there are none.
struct ReadFileResult {
  std::optional<std::string> contents;
  std::string error;  // Follows the path in a message: "/a: is not a regular file".
};

// Reads a regular file of at most `max_size` bytes. A pipe, a device or a folder is refused at
// once, so no writer is waited for and no endless source fills memory.
ReadFileResult ReadFile(const std::filesystem::path& path, size_t max_size);

// Exactly `size` bytes from `offset`. Leaves the descriptor's position alone.
std::optional<std::string> ReadAt(int fd, uint64_t offset, size_t size);

// Whenever the process or the machine stops, `path` holds either its old contents or the new ones.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// Writes a file piece by piece, atomically as above: `path` holds the new contents from `Commit`
// on. A writer that ends before removes what it wrote.
class AtomicFileWriter {
 public:
  // Null when no file can be made beside `path`.
  static std::unique_ptr<AtomicFileWriter> Create(const std::filesystem::path& path);
  ~AtomicFileWriter();

  bool Append(std::string_view bytes);
  // Afterwards the writer holds nothing.
  bool Commit();

 private:
  AtomicFileWriter(std::filesystem::path path, std::string staging, ScopedFd file)
      : path_(std::move(path)), staging_(std::move(staging)), file_(std::move(file)) {}

  const std::filesystem::path path_;
  const std::string staging_;
  ScopedFd file_;
};

bool WriteAll(int fd, std::string_view bytes);

}  // namespace base
