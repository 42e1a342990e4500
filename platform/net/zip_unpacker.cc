#include "platform/net/zip_unpacker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <zip.h>

#include <memory>

#include "platform/base/files.h"
#include "platform/base/strings.h"

namespace net {
namespace {

constexpr zip_int64_t kMaxEntries = 10'000;
constexpr zip_uint64_t kMaxTotalSize = 512 << 20;
constexpr uint8_t kUnixMadeBy = ZIP_OPSYS_UNIX;

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Entry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

bool IsLink(zip_t* archive, zip_uint64_t index) {
  uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return true;
  return system == kUnixMadeBy && S_ISLNK(attributes >> 16);
}

std::optional<std::string> WriteEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat,
                                      const std::filesystem::path& path) {
  const Entry entry(zip_fopen_index(archive, index, 0), zip_fclose);
  if (!entry) return "Could not read " + std::string(stat.name);
  const base::ScopedFd file(
      open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!file) return "Could not write " + path.string();
  char buffer[64 * 1024];
  zip_uint64_t total = 0;
  for (;;) {
    const zip_int64_t read = zip_fread(entry.get(), buffer, sizeof buffer);
    if (read < 0) return "Could not read " + std::string(stat.name);
    if (read == 0) break;
    total += read;
    if (total > stat.size || !base::WriteAll(file.get(), {buffer, static_cast<size_t>(read)}))
      return "Could not write " + path.string();
  }
  return std::nullopt;
}

std::optional<std::string> Unpack(zip_t* archive, const std::filesystem::path& folder) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0 || count > kMaxEntries) return "The archive has too many entries";
  zip_uint64_t total = 0;
  // Everything is checked before anything is written.
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE))
      return "The archive is damaged";
    if (!IsSafeZipEntryName(stat.name))
      return base::StringPrintf("The archive's entry \"%s\" leads outside its folder", stat.name);
    if (IsLink(archive, i))
      return base::StringPrintf("The archive's entry \"%s\" is a link", stat.name);
    total += stat.size;
    if (total > kMaxTotalSize) return "The archive is too large";
  }
  if (mkdir(folder.c_str(), 0700) != 0) return "Could not make " + folder.string();
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, i, 0, &stat);
    const std::string_view name = stat.name;
    const std::filesystem::path path = folder / name;
    if (name.ends_with('/')) {
      if (!base::CreatePrivateDirectory(path)) return "Could not make " + path.string();
      continue;
    }
    if (!base::CreatePrivateDirectory(path.parent_path())) return "Could not make " + path.string();
    if (auto error = WriteEntry(archive, i, stat, path)) return error;
  }
  return std::nullopt;
}

}  // namespace

bool IsSafeZipEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  for (const std::string& piece : base::Split(name, "/"))
    if (piece == "..") return false;
  return true;
}

std::optional<std::string> UnpackZip(std::string_view bytes, const std::filesystem::path& folder) {
  if (base::PathExists(folder)) return folder.string() + " is in the way";
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* const source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_error_fini(&error);
  if (!source) return "The archive cannot be read";
  const Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, nullptr),
                        zip_discard);
  if (!archive) {
    zip_source_free(source);
    return "The archive is damaged";
  }
  auto failure = Unpack(archive.get(), folder);
  if (failure) base::RemoveTree(folder);
  return failure;
}

}  // namespace net
