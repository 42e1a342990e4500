/*
 * Lets callers use paths that run through an archive as if they were plain files. A path is split
 * into archive and inner part, the archive comes from a table shared by the whole process, and the
 * read goes to it; paths that do not split are read from disk.
 */
#include "ostrel/common/asar/asar_util.h"

#include <map>
#include <mutex>

#include "platform/base/files.h"
#include "platform/base/strings.h"

namespace asar {

std::optional<ArchivePath> GetAsarArchivePath(const std::filesystem::path& full_path) {
  constexpr std::string_view kBoundary = ".asar/";
  const std::string& text = full_path.native();
  // The added slash lets a final ".asar" match too. "/a.asar/b.asar" then matches at its end,
  // finds no inner part and stays whole, instead of splitting after "a.asar". Lowering ASCII
  // letters keeps the length, so positions hold for `text`.
  const size_t found = (base::ToLowerAscii(text) + '/').rfind(kBoundary);
  if (found == std::string::npos) return std::nullopt;

  // For "/x/App.ASAR/lib/a.js", `found` is 6 and the separator 11, giving "/x/App.ASAR" and
  // "lib/a.js".
  const size_t separator = found + kBoundary.size() - 1;
  const size_t inner = text.find_first_not_of('/', separator);
  if (inner == std::string::npos) return std::nullopt;
  return ArchivePath{text.substr(0, separator), text.substr(inner)};
}

std::shared_ptr<Archive> GetOrCreateAsarArchive(const std::filesystem::path& path) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::shared_ptr<Archive>> archives;

  // Held through Init, so threads that ask at once share one Archive.
  std::lock_guard lock(mutex);
  if (const auto found = archives.find(path); found != archives.end()) return found->second;
  auto archive = std::make_shared<Archive>(path);
  // A failure is not remembered; the next call tries the file again.
  if (!archive->Init()) return nullptr;
  return archives[path] = std::move(archive);
}

base::ReadFileResult ReadFileToString(const std::filesystem::path& path, size_t max_size) {
  const auto split = GetAsarArchivePath(path);
  if (!split) return base::ReadFile(path, max_size);
  const auto archive = GetOrCreateAsarArchive(split->archive);
  if (!archive) return {.error = "lies in no archive that can be read"};
  std::optional<std::string> contents = archive->ReadFile(split->inner, max_size);
  if (!contents)
    return {.error = "is no file of at most " + std::to_string(max_size) + " bytes in the archive"};
  return {.contents = std::move(contents)};
}

}  // namespace asar
