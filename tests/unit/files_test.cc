#include "platform/base/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace base {
namespace {

class ReadFileTest : public testing::Test {
 protected:
  ~ReadFileTest() override { RemoveTree(folder_); }

  const std::filesystem::path folder_ = *CreateTemporaryDirectory("halvek-test-");
};

// None of these may wait for a writer or read without end.
TEST_F(ReadFileTest, ReadsRegularFilesWithinTheirCapOnly) {
  WriteFileAtomically(folder_ / "four", "abcd");
  WriteFileAtomically(folder_ / "empty", "");
  ASSERT_EQ(mkfifo((folder_ / "pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder_ / "zeros");

  const struct {
    std::filesystem::path path;
    size_t max_size;
    std::optional<std::string> contents;
    std::string error;
  } cases[] = {
      {folder_ / "four", 4, "abcd", ""},
      {folder_ / "four", 3, std::nullopt, "is larger than 3 bytes"},
      {folder_ / "empty", 0, "", ""},
      {folder_ / "pipe", 1 << 20, std::nullopt, "is not a regular file"},
      {folder_ / "zeros", SIZE_MAX, std::nullopt, "is not a regular file"},
      {"/dev/null", 1 << 20, std::nullopt, "is not a regular file"},
      {folder_, 1 << 20, std::nullopt, "is not a regular file"},
      {folder_ / "missing", 1 << 20, std::nullopt, "No such file or directory"},
      // A size of 0 that is not true: the cap still holds.
      {"/proc/self/status", 4, std::nullopt, "is larger than 4 bytes"},
  };
  for (const auto& [path, max_size, contents, error] : cases) {
    const ReadFileResult read = ReadFile(path, max_size);
    EXPECT_EQ(read.contents, contents) << path;
    EXPECT_EQ(read.error, error) << path;
  }
  EXPECT_NE(ReadFile("/proc/self/status", 1 << 20).contents->find("VmRSS:"), std::string::npos);
}

// The file keeps its old contents until the new ones are whole, and nothing else stays behind.
TEST_F(ReadFileTest, WritesPieceByPieceAtomically) {
  const std::filesystem::path path = folder_ / "file";
  const auto contents = [&] { return ReadFile(path, 64).contents.value_or("none"); };
  const auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(folder_), {});
  };
  ASSERT_TRUE(WriteFileAtomically(path, "old"));

  AtomicFileWriter::Create(path)->Append("cut short");
  EXPECT_EQ(contents(), "old");
  EXPECT_EQ(entries(), 1);

  const std::unique_ptr<AtomicFileWriter> writer = AtomicFileWriter::Create(path);
  ASSERT_TRUE(writer->Append("new ") && writer->Append("pieces"));
  EXPECT_EQ(contents(), "old");
  ASSERT_TRUE(writer->Commit());
  EXPECT_EQ(contents(), "new pieces");
  EXPECT_EQ(entries(), 1);
  EXPECT_FALSE(writer->Append("more") || writer->Commit());

  EXPECT_EQ(AtomicFileWriter::Create(folder_ / "missing" / "file"), nullptr);
  EXPECT_EQ(AtomicFileWriter::Create(""), nullptr);
}

}  // namespace
}  // namespace base
