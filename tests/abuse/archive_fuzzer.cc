/*
 * Feeds arbitrary bytes to the asar reader, once as a whole archive and once as the index of an
 * archive with correct lengths. Each goes into a memory file, and if Init accepts it, Visit walks
 * the tree and checks the results against each other.
 */
#include <sys/mman.h>

#include <algorithm>

#include "ostrel/common/asar/archive.h"
#include "platform/base/logging.h"

namespace {

// The budget is shared by reference through the whole recursion, so it bounds the paths visited in
// total, not the depth. The walk therefore ends even if directories lead back to themselves.
void Visit(asar::Archive& archive, const std::filesystem::path& path, int& budget) {
  if (--budget < 0) return;
  archive.Stat(path);
  archive.Realpath(path);
  if (const auto target = archive.Readlink(path))
    CHECK(std::ranges::count(*target, "..") == 0) << *target;
  if (const auto info = archive.GetFileInfo(path); info && !info->unpacked) {
    CHECK(archive.ReadFile(path, SIZE_MAX).value().size() == info->size);
  } else if (info) {
    const std::filesystem::path file = archive.CopyFileOut(path).value_or("").lexically_normal();
    CHECK(file.empty() || file.native().starts_with(archive.path().native() + ".unpacked")) << file;
  }
  for (const std::string& name : archive.Readdir(path).value_or(std::vector<std::string>()))
    Visit(archive, path / name, budget);
}

void Read(std::string_view bytes) {
  // Declared before the archive, so the descriptor behind the /proc path stays open until the
  // archive is gone.
  const base::ScopedFd file(memfd_create("archive", 0));
  CHECK(base::WriteAll(file.get(), bytes));
  asar::Archive archive("/proc/self/fd/" + std::to_string(file.get()));
  int budget = 200;
  if (archive.Init()) Visit(archive, "", budget);
}

std::string LittleEndian(uint32_t number) { return {reinterpret_cast<char*>(&number), 4}; }

// Few mutations keep the three lengths in front right, so this makes them for any index.
std::string WithIndex(std::string index) {
  const uint32_t length = index.size();
  // Pads with zero bytes to a multiple of four: a 5-byte index grows to 8, and the numbers in
  // front become 4, 16, 12 and 5.
  index.resize((length + 3) / 4 * 4);
  return LittleEndian(4) + LittleEndian(index.size() + 8) + LittleEndian(index.size() + 4) +
         LittleEndian(length) + index + "the contents of the files";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  base::InitLogging({.minimum_severity = base::LogSeverity::FATAL});
  Read({data, size});
  Read(WithIndex({data, size}));
  return 0;
}
