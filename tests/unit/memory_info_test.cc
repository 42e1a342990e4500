#include "platform/os/memory_info.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

namespace os {
namespace {

int g_written = 0;
const char kConstant[] = "read from the file again";

// The resident kilobytes of this executable's mappings: those that cannot be written, and those
// that can.
std::pair<int64_t, int64_t> ResidentInExecutable() {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::ifstream smaps("/proc/self/smaps");
  const std::regex header(R"(^[0-9a-f]+-[0-9a-f]+ (\S+) \S+ \S+ \d+\s*(.*)$)");
  std::pair<int64_t, int64_t> resident;
  int64_t* counted = nullptr;
  for (std::string line; std::getline(smaps, line);) {
    if (std::smatch match; std::regex_match(line, match, header)) {
      counted = match[2] != self           ? nullptr
                : match[1].str()[1] == 'w' ? &resident.second
                                           : &resident.first;
    } else if (counted && line.starts_with("Rss:")) {
      *counted += std::stoll(line.substr(4));
    }
  }
  return resident;
}

TEST(ReleaseReadOnlySegmentsTest, DropsCodeAndConstantsAndKeepsWhatWasWritten) {
  g_written = 42;
  const auto [read_only, writable] = ResidentInExecutable();
  ASSERT_GT(read_only, 256);

  ReleaseReadOnlySegments(&g_written);
  // Measuring runs code again, but far less than the tests before did.
  const auto [read_only_after, writable_after] = ResidentInExecutable();
  EXPECT_LT(read_only_after, read_only / 2);
  EXPECT_EQ(writable_after, writable);
  EXPECT_EQ(g_written, 42);
  EXPECT_EQ(std::string(kConstant), "read from the file again");

  // An address that no library holds changes nothing.
  int on_stack = 0;
  ReleaseReadOnlySegments(&on_stack);
  EXPECT_EQ(ResidentInExecutable().second, writable);
}

TEST(FindLibraryTest, AnswersTheLibraryOfThatFileNameOnly) {
  Dl_info found;
  ASSERT_TRUE(dladdr(FindLibrary("libc.so.6"), &found));
  EXPECT_TRUE(std::string_view(found.dli_fname).ends_with("/libc.so.6")) << found.dli_fname;
  for (const char* name : {"libc.so", "c.so.6", "libnot-loaded.so.1", ""})
    EXPECT_EQ(FindLibrary(name), nullptr) << name;
}

}  // namespace
}  // namespace os
