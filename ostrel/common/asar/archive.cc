/*
 * Opens an archive, parses its JSON index and answers path queries from it. Init reads the index
 * through the same bounds check that guards file contents, and stores it only once it has parsed.
 * Queries pass through Find and Walk, which resolve links inside the index, and DescribeFile then
 * turns a node into a size and an absolute offset. Contents come from the archive itself or, for
 * unpacked entries, from a folder beside it. After Init only the table of extracted copies
 * changes, and a mutex guards it.
 */
#include "ostrel/common/asar/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/base/logging.h"
#include "platform/base/pickle.h"
#include "platform/base/strings.h"

namespace asar {
namespace {

constexpr uint64_t kSizeRecordLength = 8;
// Counts across one whole lookup, not per path component, so links that form a circle end in
// failure.
constexpr int kMaxLinksFollowed = 40;

}  // namespace

Archive::Archive(std::filesystem::path path) : path_(std::move(path)) {}

bool Archive::Init() {
  // Without O_NONBLOCK, a pipe in the archive's place would never let this return.
  file_ = base::ScopedFd(open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status;
  if (!file_ || fstat(file_.get(), &status) != 0) {
    // Saved at once, because later calls, logging included, may overwrite errno. A file that is
    // merely absent is not logged.
    const int error = errno;
    if (error != ENOENT) LOG(WARNING) << "Opening " << path_.string() << ": " << strerror(error);
    return false;
  }
  // Has to be set before ReadHeaderText, whose reads are checked against it; with the initial
  // zero, each of them would be refused.
  file_size_ = status.st_size;

  const auto text = ReadHeaderText();
  if (!text) return false;
  auto header = base::ParseJson(*text);
  if (!header || !header->is_object()) {
    LOG(ERROR) << "Failed to parse header: " << path_.string();
    return false;
  }
  // Assigned last: after a failed Init the index is still null, which is what makes Find refuse
  // queries.
  header_ = std::move(*header);
  return true;
}

std::optional<Archive::FileInfo> Archive::GetFileInfo(const std::filesystem::path& inner) const {
  const auto entry = Find(inner, LastLink::kFollow);
  if (!entry) return std::nullopt;
  const auto info = DescribeFile(*entry->node);
  // An unpacked entry has no range in this file, so there is nothing to check. For others, callers
  // may use offset and size without checking them again.
  if (info && !info->unpacked && !Contains(info->offset, info->size)) return std::nullopt;
  return info;
}

std::optional<Archive::Stats> Archive::Stat(const std::filesystem::path& inner) const {
  const auto entry = Find(inner, LastLink::kKeep);
  if (!entry) return std::nullopt;

  Stats stats;
  // A link wins over the other kinds, and "files" marks a folder. What is neither counts as a file
  // and must then have a valid description. Links and folders return early with size and offset
  // zero.
  stats.is_link = entry->node->contains("link");
  stats.is_directory = !stats.is_link && entry->node->contains("files");
  stats.is_file = !stats.is_link && !stats.is_directory;
  if (!stats.is_file) return stats;

  const auto info = DescribeFile(*entry->node);
  if (!info) return std::nullopt;
  return Stats{*info};
}

std::optional<std::vector<std::string>> Archive::Readdir(const std::filesystem::path& inner) const {
  const auto entry = Find(inner, LastLink::kFollow);
  if (!entry) return std::nullopt;
  const base::Value& files = base::At(*entry->node, "files");
  if (!files.is_object()) return std::nullopt;

  std::vector<std::string> names;
  for (const auto& child : files.items()) names.push_back(child.key());
  return names;
}

std::optional<std::filesystem::path> Archive::Realpath(const std::filesystem::path& inner) const {
  const auto entry = Find(inner, LastLink::kFollow);
  if (!entry) return std::nullopt;
  return entry->path;
}

std::optional<std::filesystem::path> Archive::Readlink(const std::filesystem::path& inner) const {
  const auto entry = Find(inner, LastLink::kKeep);
  const auto target = entry ? base::Find<std::string>(*entry->node, "link") : std::nullopt;
  if (!target) return std::nullopt;
  std::filesystem::path path;
  // Empty and "." parts are dropped, so "./lib//x" gives "lib/x".
  for (const std::string& name : base::Split(*target, "/\\")) {
    if (name == "..") return std::nullopt;
    if (!name.empty() && name != ".") path /= name;
  }
  return path;
}

std::optional<std::string> Archive::ReadFile(const std::filesystem::path& inner,
                                             size_t max_size) const {
  const auto info = GetFileInfo(inner);
  if (!info || info->size > max_size) return std::nullopt;
  if (!info->unpacked) return ReadRange(info->offset, info->size);
  const auto real_path = UnpackedPath(inner);
  // The limit is applied again to the real file, whose length may differ from the size in the
  // index.
  return real_path ? base::ReadFile(*real_path, max_size).contents : std::nullopt;
}

std::optional<std::filesystem::path> Archive::CopyFileOut(const std::filesystem::path& inner) {
  const auto info = GetFileInfo(inner);
  if (!info) return std::nullopt;
  if (info->unpacked) return UnpackedPath(inner);

  // Held during the copying too, so two threads that ask for the same path get one copy. The key
  // is the path as given: a link and its target are extracted separately.
  std::lock_guard lock(mutex_);
  if (!extracted_files_.contains(inner)) {
    ScopedTemporaryFile copy;
    // A new temporary file is not executable, so the index's flag is applied here. On failure
    // `copy` goes out of scope and deletes what was written, and as nothing was recorded, a later
    // call starts afresh.
    if (!copy.InitFromFile(file_.get(), inner.extension(), info->offset, info->size) ||
        (info->executable && chmod(copy.path().c_str(), S_IRWXU) != 0))
      return std::nullopt;
    extracted_files_.emplace(inner, std::move(copy));
  }
  return extracted_files_.at(inner).path();
}

std::optional<std::string> Archive::ReadHeaderText() {
  const auto fail = [&](std::string_view message) {
    LOG(ERROR) << message << path_.string();
    return std::nullopt;
  };
  const auto size_record = ReadRange(0, kSizeRecordLength);
  if (!size_record) return fail("Failed to read header size from ");
  const auto length = base::UnpickleUInt32(*size_record);
  if (!length) return fail("Failed to parse header size from ");
  const auto header_record = ReadRange(kSizeRecordLength, *length);
  if (!header_record) return fail("Failed to read header from ");
  const auto text = base::UnpickleBytes(*header_record);
  if (!text) return fail("Failed to parse header from ");

  // File offsets in the index count from here. With a header record of 100 bytes this is 108, and
  // an entry with offset "20" begins at byte 128.
  header_size_ = kSizeRecordLength + *length;
  return std::string(*text);
}

std::optional<std::string> Archive::ReadRange(uint64_t offset, uint64_t size) const {
  if (!Contains(offset, size)) return std::nullopt;
  return base::ReadAt(file_.get(), offset, size);
}

bool Archive::Contains(uint64_t offset, uint64_t size) const {
  // Written without offset + size, which could wrap around. With a file of 100 bytes, offset 90
  // and size 20 fail because 20 > 10; the first test keeps the subtraction from going below zero.
  return offset <= file_size_ && size <= file_size_ - offset;
}

std::optional<Archive::Entry> Archive::Find(const std::filesystem::path& inner,
                                            LastLink last_link) const {
  if (header_.is_null()) return std::nullopt;
  int links_left = kMaxLinksFollowed;
  return Walk(inner.native(), last_link, links_left);
}

// Goes down the index one name at a time, starting at the root. Each folder is resolved before its
// child is looked up, so links in the middle of a path are followed whatever `last_link` says;
// that only decides about the final entry. If "a" links to "c", "a/b" yields the node and path of
// "c/b". An empty path yields the root.
std::optional<Archive::Entry> Archive::Walk(std::string_view inner, LastLink last_link,
                                            int& links_left) const {
  const auto follow = [&](Entry entry) -> std::optional<Entry> {
    const auto target = base::Find<std::string>(*entry.node, "link");
    if (!target) return entry;
    // A target is a path from the archive's root, where ".." would lead out of it.
    if (--links_left < 0 || std::ranges::count(base::Split(*target, "/\\"), "..") > 0)
      return std::nullopt;
    // `links_left` is passed by reference, so nested walks draw on the same allowance: 40 links
    // may be followed, and the 41st fails.
    return Walk(*target, LastLink::kFollow, links_left);
  };

  Entry entry{&header_};
  for (const std::string& name : base::Split(inner, "/\\")) {
    if (name.empty()) continue;
    auto folder = follow(std::move(entry));
    if (!folder) return std::nullopt;
    const base::Value& child = base::At(base::At(*folder->node, "files"), name);
    if (!child.is_object()) return std::nullopt;
    entry = {&child, std::move(folder->path /= name)};
  }
  return last_link == LastLink::kFollow ? follow(std::move(entry)) : entry;
}

std::optional<Archive::FileInfo> Archive::DescribeFile(const base::Value& node) const {
  const auto size = base::Find<int32_t>(node, "size");
  // The index holds a signed number; once negatives are refused, the cast to unsigned cannot
  // change it.
  if (!size || *size < 0) return std::nullopt;
  FileInfo info{.size = static_cast<uint32_t>(*size)};
  info.unpacked = base::Find<bool>(node, "unpacked").value_or(false);
  // Leaves offset and `executable` at their defaults, since the entry's bytes are in a separate
  // file.
  if (info.unpacked) return info;

  const auto offset =
      base::ParseInteger<uint64_t>(base::Find<std::string>(node, "offset").value_or(""));
  // Without this test the sum below could wrap to a small offset that passes Contains and points
  // at unrelated bytes.
  if (!offset || *offset > UINT64_MAX - header_size_) return std::nullopt;
  info.offset = header_size_ + *offset;
  info.executable = base::Find<bool>(node, "executable").value_or(false);
  return info;
}

std::optional<std::filesystem::path> Archive::UnpackedPath(
    const std::filesystem::path& inner) const {
  const auto entry = Find(inner, LastLink::kFollow);
  // In the index ".." is a name like any other; on disk it would lead out of the folder.
  if (!entry || std::count(entry->path.begin(), entry->path.end(), "..") > 0 ||
      entry->path.native().find('\0') != std::string::npos)
    return std::nullopt;
  // The resolved path is used, so links in the index need no counterpart on disk: "lib/x.node" in
  // "app.asar" becomes "app.asar.unpacked/lib/x.node".
  return std::filesystem::path(path_.native() + ".unpacked") / entry->path;
}

}  // namespace asar
