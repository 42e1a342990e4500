#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// All figures are in kilobytes.
namespace os {

struct ProcessMemoryInfo {
  int64_t resident = 0;
  int64_t peak_resident = 0;
  std::optional<int64_t> private_memory;
  std::optional<int64_t> shared_memory;
};

struct SystemMemoryInfo {
  int64_t total;
  int64_t available;
  int64_t swap_total;
  int64_t swap_free;
};

ProcessMemoryInfo GetProcessMemoryInfo();
std::optional<SystemMemoryInfo> GetSystemMemoryInfo();

// Takes the symbol and relocation tables of the library that holds `address` out of the working
// set. They were read to link it, and come back by themselves should they be needed again.
void ReleaseLinkingTables(const void* address);

// Takes all the read-only pages of the library or executable that holds `address` out of the
// working set: its code, constants and linking tables, which come back from the file as they are
// touched. Nothing is lost, so it is worth doing when much of it ran once, such as at start-up.
void ReleaseReadOnlySegments(const void* address);

// Where the loaded library whose file is named `name`, such as "libz.so.1", begins; null when
// none is loaded.
const void* FindLibrary(std::string_view name);

// Gives the system back the pages that the allocator holds free. Many small objects that are gone
// leave it holding much.
void ReleaseFreeMemory();

}  // namespace os
