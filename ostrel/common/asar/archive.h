#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/common/asar/scoped_temporary_file.h"
#include "platform/base/files.h"
#include "platform/base/values.h"

namespace asar {

// Reads one archive: a folder tree in a single file, with an index in front. The index is not
// trusted. Once Init has returned, any thread may use the object.
class Archive {
 public:
  struct FileInfo {
    bool unpacked = false;
    bool executable = false;
    uint32_t size = 0;
    uint64_t offset = 0;  // From the start of the archive file.
  };

  struct Stats : FileInfo {
    bool is_file = true;
    bool is_directory = false;
    bool is_link = false;
  };

  explicit Archive(std::filesystem::path path);

  // Opens the file and reads the index. Until it has succeeded, every query fails.
  bool Init();

  // Follows links. The range of a packed file is known to lie within the archive.
  std::optional<FileInfo> GetFileInfo(const std::filesystem::path& inner) const;
  // Describes a link itself, not its target.
  std::optional<Stats> Stat(const std::filesystem::path& inner) const;
  std::optional<std::vector<std::string>> Readdir(const std::filesystem::path& inner) const;
  // The target of a link, the real place of an entry below a link, or else `inner` itself.
  std::optional<std::filesystem::path> Realpath(const std::filesystem::path& inner) const;
  // What a link names, as a path from the root, without following it further. Null for an entry
  // that is no link, and for a target that would lead out of the archive.
  std::optional<std::filesystem::path> Readlink(const std::filesystem::path& inner) const;
  // Null for an entry of more than `max_size` bytes, and for one that is unpacked and no regular
  // file.
  std::optional<std::string> ReadFile(const std::filesystem::path& inner, size_t max_size) const;

  // A real file with the entry's bytes. A copy lasts as long as this object.
  std::optional<std::filesystem::path> CopyFileOut(const std::filesystem::path& inner);

  // For positional reads only; -1 when the file did not open.
  int GetFD() const { return file_.get(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  enum class LastLink { kKeep, kFollow };

  struct Entry {
    const base::Value* node;
    std::filesystem::path path;  // With no link in it.
  };

  std::optional<std::string> ReadHeaderText();
  std::optional<std::string> ReadRange(uint64_t offset, uint64_t size) const;
  bool Contains(uint64_t offset, uint64_t size) const;

  std::optional<Entry> Find(const std::filesystem::path& inner, LastLink last_link) const;
  std::optional<Entry> Walk(std::string_view inner, LastLink last_link, int& links_left) const;
  std::optional<FileInfo> DescribeFile(const base::Value& node) const;
  std::optional<std::filesystem::path> UnpackedPath(const std::filesystem::path& inner) const;

  const std::filesystem::path path_;
  base::ScopedFd file_;
  uint64_t file_size_ = 0;
  uint64_t header_size_ = 0;
  base::Value header_;

  std::mutex mutex_;
  std::map<std::filesystem::path, ScopedTemporaryFile> extracted_files_;
};

}  // namespace asar
