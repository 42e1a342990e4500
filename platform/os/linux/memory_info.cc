#include "platform/os/memory_info.h"

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <span>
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

// Whether the loader wrote into the object's read-only segments, whose pages then hold more than
// the file.
bool HasTextRelocations(const dl_phdr_info& object) {
  for (const ElfW(Phdr) & segment : std::span(object.dlpi_phdr, object.dlpi_phnum)) {
    if (segment.p_type != PT_DYNAMIC) continue;
    for (const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(object.dlpi_addr + segment.p_vaddr);
         entry->d_tag != DT_NULL; ++entry) {
      if (entry->d_tag == DT_TEXTREL ||
          (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL)))
        return true;
    }
  }
  return false;
}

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

void ReleaseReadOnlySegments(const void* address) {
  dl_iterate_phdr(
      [](dl_phdr_info* object, size_t, void* data) {
        const auto address = reinterpret_cast<ElfW(Addr)>(data);
        const auto segments = std::span(object->dlpi_phdr, object->dlpi_phnum);
        const auto holds = [&](const ElfW(Phdr) & segment) {
          const ElfW(Addr) start = object->dlpi_addr + segment.p_vaddr;
          return segment.p_type == PT_LOAD && address >= start && address < start + segment.p_memsz;
        };
        if (std::ranges::none_of(segments, holds)) return 0;
        if (HasTextRelocations(*object)) return 1;

        const auto page = static_cast<ElfW(Addr)>(sysconf(_SC_PAGESIZE));
        for (const ElfW(Phdr) & segment : segments) {
          if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W)) continue;
          // A page that it shares with a writable neighbour stays.
          const ElfW(Addr) start = object->dlpi_addr + segment.p_vaddr;
          const ElfW(Addr) first = (start + page - 1) / page * page;
          const ElfW(Addr) end = (start + segment.p_filesz) / page * page;
          if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
        }
        return 1;
      },
      const_cast<void*>(address));
}

const void* FindLibrary(std::string_view name) {
  struct Search {
    std::string_view name;
    const void* found = nullptr;
  } search{name};
  // The executable's name is empty.
  if (name.empty()) return nullptr;
  dl_iterate_phdr(
      [](dl_phdr_info* object, size_t, void* data) {
        auto& search = *static_cast<Search*>(data);
        const std::string_view path = object->dlpi_name ? object->dlpi_name : "";
        if (path.substr(path.rfind('/') + 1) != search.name) return 0;
        for (const ElfW(Phdr) & segment : std::span(object->dlpi_phdr, object->dlpi_phnum)) {
          if (segment.p_type != PT_LOAD) continue;
          search.found = reinterpret_cast<const void*>(object->dlpi_addr + segment.p_vaddr);
          return 1;
        }
        return 0;
      },
      &search);
  return search.found;
}

void ReleaseFreeMemory() { malloc_trim(0); }

}  // namespace os
