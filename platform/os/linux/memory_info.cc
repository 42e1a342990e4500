#include "platform/os/memory_info.h"

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>

#include <cstdlib>
#include <string>

#include "platform/base/files.h"

namespace os {
namespace {

// A file of lines such as "VmRSS:   1024 kB".
class ProcTable {
 public:
  static constexpr size_t kMaxSize = 1 << 20;

  explicit ProcTable(const char* path)
      : text_('\n' + base::ReadFile(path, kMaxSize).contents.value_or("")) {}

  std::optional<int64_t> operator[](const std::string& name) const {
    const std::string label = '\n' + name + ':';
    const size_t found = text_.find(label);
    if (found == text_.npos) return std::nullopt;
    return strtoll(&text_[found + label.size()], nullptr, 10);
  }

 private:
  const std::string text_;
};

}  // namespace

ProcessMemoryInfo GetProcessMemoryInfo() {
  const ProcTable status("/proc/self/status");
  ProcessMemoryInfo info{status["VmRSS"].value_or(0), status["VmHWM"].value_or(0),
                         status["RssAnon"]};
  if (info.private_memory) info.shared_memory = info.resident - *info.private_memory;
  return info;
}

std::optional<SystemMemoryInfo> GetSystemMemoryInfo() {
  const ProcTable table("/proc/meminfo");
  if (!table["MemTotal"]) return std::nullopt;
  return SystemMemoryInfo{*table["MemTotal"], table["MemAvailable"].value_or(0),
                          table["SwapTotal"].value_or(0), table["SwapFree"].value_or(0)};
}

void ReleaseLinkingTables(const void* address) {
  Dl_info library;
  if (!dladdr(address, &library)) return;
  const auto* const header = static_cast<const ElfW(Ehdr)*>(library.dli_fbase);
  const auto* const first = reinterpret_cast<const ElfW(Phdr)*>(
      static_cast<const char*>(library.dli_fbase) + header->e_phoff);
  // The linker gives them the first segment. Being read-only, it has nothing to lose.
  if (first->p_type == PT_LOAD && first->p_flags == PF_R)
    madvise(library.dli_fbase, first->p_memsz, MADV_DONTNEED);
}

void ReleaseFreeMemory() { malloc_trim(0); }

}  // namespace os
