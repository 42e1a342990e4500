#include "sanvo/browser/devtools/devtools_file_system_indexer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>

namespace sanvo {
namespace {

namespace fs = std::filesystem;

// The asking thread's tasks, which the file thread posts to from afar.
class WaitingTasks : public base::TaskRunner {
 public:
  void PostTask(base::Task task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    posted_.notify_one();
  }

  // Runs tasks until `done` holds; false after a few seconds without.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      std::unique_lock lock(mutex_);
      if (!posted_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) return false;
      base::Task task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
    }
    return true;
  }

  void RunPending() {
    std::deque<base::Task> tasks;
    {
      std::lock_guard lock(mutex_);
      tasks.swap(tasks_);
    }
    for (base::Task& task : tasks) task();
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<base::Task> tasks_;
};

class DevToolsFileSystemIndexerTest : public testing::Test {
 protected:
  DevToolsFileSystemIndexerTest() {
    base::TaskRunner::SetCurrent(tasks_);
    folder_ = *base::CreateTemporaryDirectory("indexer");
  }
  ~DevToolsFileSystemIndexerTest() override {
    base::FlushFileThread();
    base::TaskRunner::SetCurrent(nullptr);
    base::RemoveTree(folder_);
  }

  void Write(const fs::path& relative, const std::string& contents) {
    fs::create_directories((folder_ / relative).parent_path());
    std::ofstream(folder_ / relative, std::ios::binary) << contents;
  }

  struct Progress {
    std::optional<int> total;
    int worked = 0;
    bool done = false;
  };

  Progress Index(const fs::path& folder) {
    Progress progress;
    auto job = indexer_.IndexPath(
        folder.string(), [&](int total) { progress.total = total; },
        [&](int worked) { progress.worked += worked; }, [&] { progress.done = true; });
    EXPECT_TRUE(tasks_->RunUntil([&] { return progress.done; }));
    return progress;
  }

  // Paths relative to the folder, in the order the index gave them.
  std::vector<std::string> Search(const std::string& query, const fs::path& folder = {}) {
    std::optional<std::vector<std::string>> found;
    indexer_.SearchInPath((folder.empty() ? folder_ : folder).string(), query,
                          [&](const std::vector<std::string>& paths) { found = paths; });
    EXPECT_TRUE(tasks_->RunUntil([&] { return found.has_value(); }));
    std::vector<std::string> relative;
    for (const std::string& path : found.value_or(std::vector<std::string>()))
      relative.push_back(fs::path(path).lexically_relative(folder_).string());
    return relative;
  }

  using Paths = std::vector<std::string>;

  const std::shared_ptr<WaitingTasks> tasks_ = std::make_shared<WaitingTasks>();
  fs::path folder_;
  DevToolsFileSystemIndexer indexer_;
};

TEST_F(DevToolsFileSystemIndexerTest, FindsFilesByTheirTrigrams) {
  Write("a.js", "const abc = 1;\tx");
  Write("sub/b.css", "body { color: red }");
  Write("sub/deep/c.txt", "ABC and more");
  Write("binary.bin", std::string("abc\0def", 7));
  Write("tiny", "ab");
  Write("latin1.txt",
        "ab\xe9"
        "cd");
  // Across a chunk's border: the trigram "xyz" starts two bytes before it.
  Write("long.txt", std::string(10238, ' ') + "xyz");

  const Progress progress = Index(folder_);
  EXPECT_EQ(progress.total, 7);
  // Reports come at most every 200 ms; the first comes at once.
  EXPECT_GE(progress.worked, 1);

  const std::vector<std::pair<std::string, Paths>> cases = {
      {"abc", {"a.js", "sub/deep/c.txt"}},
      {"ABC", {"a.js", "sub/deep/c.txt"}},
      {"color: r", {"sub/b.css"}},
      // The tab reads as a space.
      {"1; x", {"a.js"}},
      {"xyz", {"long.txt"}},
      // No trigram at all: every file matches, the binary and short ones too.
      {"ab",
       {"a.js", "binary.bin", "latin1.txt", "long.txt", "sub/b.css", "sub/deep/c.txt", "tiny"}},
      // A byte above 127 is in no trigram, of the query or of the file.
      {"b\xe9"
       "c",
       {"a.js", "binary.bin", "latin1.txt", "long.txt", "sub/b.css", "sub/deep/c.txt", "tiny"}},
      {"bcd", {}},
      {"def", {}},
      {"nowhere", {}},
  };
  for (const auto& [query, paths] : cases) EXPECT_EQ(Search(query), paths) << query;
}

TEST_F(DevToolsFileSystemIndexerTest, IndexesOnlyWhatChanged) {
  Write("one.txt", "first words");
  Write("two.txt", "second words");
  EXPECT_EQ(Index(folder_).total, 2);

  const Progress again = Index(folder_);
  EXPECT_EQ(again.total, 0);
  EXPECT_TRUE(again.done);

  Write("one.txt", "other text");
  fs::last_write_time(folder_ / "one.txt",
                      fs::file_time_type::clock::now() + std::chrono::hours(1));
  EXPECT_EQ(Index(folder_).total, 1);
  EXPECT_EQ(Search("other"), Paths{"one.txt"});
  // What the file held before stays in the index.
  EXPECT_EQ(Search("first"), Paths{"one.txt"});
}

TEST_F(DevToolsFileSystemIndexerTest, SearchesBelowTheFolderOnly) {
  Write("inner/x.txt", "needle");
  Write("inner-other/y.txt", "needle");
  Index(folder_);
  EXPECT_EQ(Search("needle", folder_ / "inner"), Paths{"inner/x.txt"});
  EXPECT_EQ(Search("needle", folder_ / "inner/"), Paths{"inner/x.txt"});
  // The folder itself is not below itself.
  EXPECT_EQ(Search("needle", folder_ / "inner/x.txt"), Paths{});
}

TEST_F(DevToolsFileSystemIndexerTest, StoppedJobReportsNothingMore) {
  for (int i = 0; i < 50; ++i) Write("f" + std::to_string(i), "some text " + std::to_string(i));
  bool reported = false;
  auto job = indexer_.IndexPath(
      folder_.string(), [&](int) { reported = true; }, [&](int) { reported = true; },
      [&] { reported = true; });
  job->Stop();
  base::FlushFileThread();
  tasks_->RunPending();
  EXPECT_FALSE(reported);
}

TEST_F(DevToolsFileSystemIndexerTest, SkipsWhatIsNoRegularFile) {
  Write("real.txt", "linked text");
  fs::create_symlink(folder_ / "real.txt", folder_ / "link.txt");
  fs::create_symlink("/dev/zero", folder_ / "zero");
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  const Progress progress = Index(folder_);
  EXPECT_EQ(progress.total, 1);
  EXPECT_EQ(Search("linked"), Paths{"real.txt"});
  // A folder that is not there is no folder of files.
  EXPECT_EQ(Index(folder_ / "missing").total, 0);
}

}  // namespace
}  // namespace sanvo
