#include "halvek/utility/importer/source_copy.h"

#include "platform/base/files.h"

namespace halvek {
namespace {

constexpr uintmax_t kMaxSourceSize = uintmax_t{1} << 30;

bool IsCopyable(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  return !error && std::filesystem::is_regular_file(status) &&
         std::filesystem::file_size(path, error) <= kMaxSourceSize && !error;
}

bool CopyWithJournals(const std::filesystem::path& source, const std::filesystem::path& target) {
  for (const char* suffix : {"", "-wal", "-journal"}) {
    const std::filesystem::path from = source.string() + suffix;
    if (*suffix && !base::PathExists(from)) continue;
    std::error_code error;
    if (!IsCopyable(from) || !std::filesystem::copy_file(from, target.string() + suffix, error) ||
        error) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<SourceCopy> SourceCopy::Make(const std::filesystem::path& source) {
  if (!IsCopyable(source)) return std::nullopt;
  std::optional<std::filesystem::path> folder = base::CreateTemporaryDirectory("halvek-import-");
  if (!folder) return std::nullopt;
  SourceCopy copy(*folder, source.filename());
  if (!CopyWithJournals(source, copy.path())) return std::nullopt;
  return copy;
}

bool SourceCopy::AddBeside(const std::filesystem::path& source) {
  return source.filename() != name_ && CopyWithJournals(source, folder_ / source.filename());
}

SourceCopy::~SourceCopy() {
  if (!folder_.empty()) base::RemoveTree(folder_);
}

std::filesystem::path SourceCopy::path() const { return folder_ / name_; }

}  // namespace halvek
