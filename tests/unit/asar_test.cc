/*
 * Builds small archives byte by byte in a temporary folder and checks how they are opened,
 * searched, read and copied out. Encode() lays out the bytes, and the fixture's Open() writes them
 * and gives an archive only if Init() accepts it. Offsets in the JSON headers count from the start
 * of the data that follows the header, so they index the string passed beside it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ostrel/common/asar/asar_util.h"
#include "platform/base/pickle.h"

namespace asar {
namespace {

std::string Word(uint32_t word) { return {reinterpret_cast<const char*>(&word), sizeof word}; }

std::string Encode(std::string_view header, const std::string& data = "") {
  const std::string record = *base::PickleBytes(header);
  // The first word is the size of the second, which holds the size of the header's record. The
  // broken-header test replaces words by their byte positions, so it depends on this layout.
  return Word(4) + Word(record.size()) + record + data;
}

class ArchiveTest : public testing::Test {
 protected:
  ~ArchiveTest() override { std::filesystem::remove_all(folder_); }

  // Writes to the same path each time, so a call replaces the file of the one before. Null means
  // that Init() refused the bytes.
  std::unique_ptr<Archive> Open(std::string_view bytes) {
    base::WriteFileAtomically(path_, bytes);
    auto archive = std::make_unique<Archive>(path_);
    return archive->Init() ? std::move(archive) : nullptr;
  }

  // Must stay declared before path_, which is built from it: members are initialised in the order
  // of their declaration.
  const std::filesystem::path folder_ = *base::CreateTemporaryDirectory("halvek-test-");
  const std::filesystem::path path_ = folder_ / "a.asar";
};

TEST_F(ArchiveTest, FindsEntriesThroughSeparatorsAndLinks) {
  // a.b.js starts at offset 2, behind the two dots. z starts at offset 5, the very end of the
  // data, which is still valid for an empty file. to-file passes through a second link, to-dir,
  // and a backslash.
  const auto archive = Open(Encode(R"({"files": {
      "dir": {"files": {"z": {"size": 0, "offset": "5"}, "a.b.js": {"size": 3, "offset": "2"}}},
      "to-dir": {"link": "dir"}, "to-file": {"link": "to-dir\\a.b.js"}}})",
                                   "..abc"));
  for (const char* inner :
       {"dir/a.b.js", "/dir//a.b.js", "dir\\a.b.js", "to-dir/a.b.js", "to-file"})
    EXPECT_EQ(archive->ReadFile(inner, 3), "abc") << inner;
  for (const char* inner : {"", "dir", "dir/./a.b.js", "dir/a.b.js/x", "missing"})
    EXPECT_FALSE(archive->GetFileInfo(inner)) << inner;

  EXPECT_EQ(archive->ReadFile("dir/z", 0), "");
  // The number is a limit, not a length to cut to: a file of 3 bytes is refused when 2 are
  // allowed.
  EXPECT_FALSE(archive->ReadFile("dir/a.b.js", 2));
  EXPECT_EQ(archive->Readdir("to-dir"), (std::vector<std::string>{"a.b.js", "z"}));
  EXPECT_TRUE(archive->Stat("")->is_directory);
  EXPECT_TRUE(archive->Stat("to-file")->is_link);
  // Realpath follows links to the entry itself. Readlink gives a link's own target, with
  // backslashes turned into slashes, and nothing for an entry that merely lies behind a link, such
  // as to-dir/z.
  EXPECT_EQ(archive->Realpath("to-dir"), "dir");
  EXPECT_EQ(archive->Realpath("to-dir/z"), "dir/z");
  EXPECT_EQ(archive->Readlink("to-file"), "to-dir/a.b.js");
  EXPECT_EQ(archive->Readlink("to-dir/"), "dir");
  for (const char* inner : {"dir", "dir/z", "to-dir/z", "missing"})
    EXPECT_FALSE(archive->Readlink(inner)) << inner;
}

TEST_F(ArchiveTest, RefusesBrokenHeaders) {
  const std::string good = Encode(R"({"files": {}})");
  ASSERT_TRUE(Open(good));
  // In order: an empty file, one that ends inside the second word, one a byte short, a wrong first
  // word, a record size far past the end, a huge length inside the record, a header that is no
  // object, a cut-off one, and 1048576 open brackets, which could exhaust the stack of a recursive
  // parser.
  for (const std::string& bytes :
       {std::string(), good.substr(0, 7), good.substr(0, good.size() - 1), Word(0) + good.substr(4),
        Word(4) + Word(UINT32_MAX) + good.substr(8),
        good.substr(0, 12) + Word(-1) + good.substr(16), Encode("[]"), Encode("{"),
        Encode(std::string(1 << 20, '['))})
    EXPECT_FALSE(Open(bytes)) << bytes.size();

  // Nothing writes to this pipe, so an ordinary blocking open for reading would hang the test.
  // Init() has to refuse it without waiting.
  ASSERT_EQ(mkfifo((folder_ / "pipe.asar").c_str(), 0600), 0);
  EXPECT_FALSE(Archive(folder_ / "pipe.asar").Init());
}

TEST_F(ArchiveTest, RefusesHostileEntries) {
  // The data has 3 bytes. "huge" is one more than a signed 32-bit int holds, "long" just fits one
  // but not the data, "past" starts at the end, and for "wraps" offset plus size comes to 0 in 64
  // bits.
  const auto archive = Open(Encode(R"({"files": {
      "number": {"size": 1, "offset": 0}, "negative": {"size": -1, "offset": "0"},
      "huge": {"size": 2147483648, "offset": "0"}, "long": {"size": 2147483647, "offset": "0"},
      "past": {"size": 1, "offset": "3"}, "wraps": {"size": 1, "offset": "18446744073709551615"},
      "text": "x", "loop": {"link": "loop"}, "fork": {"link": "fork/fork"},
      "..": {"files": {"secret": {"size": 1, "unpacked": true}}}, "out": {"link": "../secret"},
      "back": {"link": "text/../number"}}})",
                                   "abc"));
  for (const char* inner : {"number", "negative", "huge", "long", "past", "wraps", "text", "loop",
                            "loop/x", "fork", "../secret", "out", "back"}) {
    // SIZE_MAX rules out the caller's limit as the reason for a refusal.
    EXPECT_FALSE(archive->ReadFile(inner, SIZE_MAX)) << inner;
    EXPECT_FALSE(archive->CopyFileOut(inner)) << inner;
  }
  for (const char* inner : {"loop", "fork", "out", "out/x", "back"})
    EXPECT_FALSE(archive->Realpath(inner)) << inner;
  EXPECT_FALSE(archive->Readlink("out"));
  // Readlink takes a single step, so a link to itself has an answer here although Realpath finds
  // none.
  EXPECT_EQ(archive->Readlink("loop"), "loop");
}

TEST_F(ArchiveTest, CopiesOutOncePrivatelyAndCleansUp) {
  auto archive = Open(Encode(R"({"files": {"a.sh": {"size": 3, "offset": "0", "executable": true},
      "x": {"files": {"y.node": {"size": 1, "unpacked": true}}}, "link": {"link": "x/y.node"}}})",
                             "abc"));
  // An unpacked entry is answered with its place beside the archive. The test never creates that
  // file, so a path returned here does not prove that the file exists.
  EXPECT_EQ(archive->CopyFileOut("link"), folder_ / "a.asar.unpacked/x/y.node");

  const std::filesystem::path copy = *archive->CopyFileOut("a.sh");
  EXPECT_EQ(archive->CopyFileOut("a.sh"), copy);
  EXPECT_EQ(copy.extension(), ".sh");
  EXPECT_EQ(base::ReadFile(copy, 3).contents, "abc");
  for (const std::filesystem::path& path : {copy, copy.parent_path()})
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_all);
  archive.reset();
  EXPECT_FALSE(base::PathExists(copy));
  // remove() accepts a missing folder but throws on one that is not empty, so this also notices
  // anything else left beside the copy.
  std::filesystem::remove(copy.parent_path());
}

TEST_F(ArchiveTest, TriesAMissingArchiveAgain) {
  // The archive does not exist yet. This failure must not be remembered, or the read after Open()
  // would fail too.
  EXPECT_FALSE(ReadFileToString(path_ / "a", 1).contents);
  Open(Encode(R"({"files": {"a": {"size": 1, "offset": "0"}}})", "!"));
  EXPECT_EQ(ReadFileToString(path_ / "a", 1).contents, "!");
}

TEST(ArchivePathTest, SplitsAtTheDeepestArchive) {
  // The deepest part ending in .asar, in either letter case, is the archive, and something must
  // follow it. So /a.asar/b.asar gives nothing, although a.asar does have a part after it.
  const auto split = GetAsarArchivePath("/one.asar/dir/TWO.ASAR/a/b.js");
  EXPECT_EQ(split->archive, "/one.asar/dir/TWO.ASAR");
  EXPECT_EQ(split->inner, "a/b.js");
  for (const char* path : {"/x/app.asar", "/x/app.asar/", "/a.asar/b.asar", "/a.asar.unpacked/b"})
    EXPECT_FALSE(GetAsarArchivePath(path)) << path;
}

}  // namespace
}  // namespace asar
