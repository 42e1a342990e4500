#include "platform/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/base/path_service.h"

namespace base {

ScopedFd::~ScopedFd() {
  if (fd_ >= 0) close(fd_);
}

bool PathExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

bool DirectoryExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                                   std::string_view relative) {
  const std::filesystem::path name(relative);
  if (relative.empty() || name.is_absolute() || relative.find('\0') != std::string_view::npos)
    return std::nullopt;
  std::error_code error;
  const std::filesystem::path real_root = std::filesystem::canonical(root, error);
  if (error) return std::nullopt;
  const std::filesystem::path real = std::filesystem::canonical(real_root / name, error);
  if (error) return std::nullopt;
  const auto [end, _] = std::ranges::mismatch(real_root, real);
  if (end != real_root.end() || real == real_root) return std::nullopt;
  return real;
}

bool CreatePrivateDirectory(const std::filesystem::path& path) {
  std::filesystem::path reached;
  for (const std::filesystem::path& component : path) {
    reached /= component;
    mkdir(reached.c_str(), 0700);
  }
  return DirectoryExists(path);
}

std::optional<std::filesystem::path> CreateTemporaryDirectory(std::string_view prefix) {
  const auto parent = PathService::Get(PathKey::kTemp);
  if (!parent) return std::nullopt;
  std::string name = (*parent / prefix).string() + "XXXXXX";
  if (!mkdtemp(name.data())) return std::nullopt;
  return name;
}

std::optional<std::filesystem::path> CreateTemporaryFile(std::string_view prefix) {
  const auto parent = PathService::Get(PathKey::kTemp);
  if (!parent) return std::nullopt;
  std::string name = (*parent / prefix).string() + "XXXXXX";
  if (!ScopedFd(mkostemp(name.data(), O_CLOEXEC))) return std::nullopt;
  return name;
}

void RemoveTree(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

ReadFileResult ReadFile(const std::filesystem::path& path, size_t max_size) {
  const auto fail = [](std::string error) { return ReadFileResult{.error = std::move(error)}; };
  const auto system_error = [&] { return fail(std::generic_category().message(errno)); };
  const auto too_large = [&] {
    return fail("is larger than " + std::to_string(max_size) + " bytes");
  };

  // Without O_NONBLOCK, opening a pipe would wait for a writer.
  const ScopedFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status;
  if (!file || fstat(file.get(), &status) != 0) return system_error();
  if (!S_ISREG(status.st_mode)) return fail("is not a regular file");
  if (static_cast<uint64_t>(status.st_size) > max_size) return too_large();

  // The size is only a hint: files under /proc report none, and a file may grow meanwhile.
  std::string contents;
  contents.reserve(status.st_size);
  char chunk[64 * 1024];
  while (const ssize_t size = TEMP_FAILURE_RETRY(read(file.get(), chunk, sizeof chunk))) {
    if (size < 0) return system_error();
    if (static_cast<size_t>(size) > max_size - contents.size()) return too_large();
    contents.append(chunk, size);
  }
  return {.contents = std::move(contents)};
}

std::optional<std::string> ReadAt(int fd, uint64_t offset, size_t size) {
  std::string bytes(size, '\0');
  for (size_t done = 0; done < size;) {
    const ssize_t count = TEMP_FAILURE_RETRY(pread(fd, &bytes[done], size - done, offset + done));
    if (count <= 0) return std::nullopt;
    done += count;
  }
  return bytes;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  const std::unique_ptr<AtomicFileWriter> writer = AtomicFileWriter::Create(path);
  return writer && writer->Append(contents) && writer->Commit();
}

std::unique_ptr<AtomicFileWriter> AtomicFileWriter::Create(const std::filesystem::path& path) {
  if (!path.has_filename()) return nullptr;
  std::string staging = path.parent_path() / ".halvek-XXXXXX";
  ScopedFd file(mkostemp(staging.data(), O_CLOEXEC));
  if (!file) return nullptr;
  return std::unique_ptr<AtomicFileWriter>(
      new AtomicFileWriter(path, std::move(staging), std::move(file)));
}

AtomicFileWriter::~AtomicFileWriter() {
  if (file_) unlink(staging_.c_str());
}

bool AtomicFileWriter::Append(std::string_view bytes) {
  return file_ && WriteAll(file_.get(), bytes);
}

bool AtomicFileWriter::Commit() {
  if (!file_) return false;
  const bool is_committed = fsync(file_.get()) == 0 && rename(staging_.c_str(), path_.c_str()) == 0;
  if (!is_committed) unlink(staging_.c_str());
  file_ = ScopedFd();
  return is_committed;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t size = TEMP_FAILURE_RETRY(write(fd, bytes.data(), bytes.size()));
    if (size < 0) return false;
    bytes.remove_prefix(size);
  }
  return true;
}

}  // namespace base
