/*
 * Writes part of each input to a file, has one long-lived indexer index the folder, then searches
 * that folder for probes cut from the same input. The indexer's answers arrive as tasks on a queue
 * that the fuzzing thread drains itself, so each step waits until its callback has set a flag.
 * Folder, indexer and queue outlive a run, while each run gives its file a new name and removes it
 * at the end.
 */
#include <algorithm>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/base/logging.h"
#include "sanvo/browser/devtools/devtools_file_system_indexer.h"

namespace {

// The fuzzer's own thread, to which the indexer answers.
class Answers : public base::TaskRunner {
 public:
  void PostTask(base::Task task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }

  void RunUntil(const bool& done) {
    while (!done) {
      base::FlushFileThread();
      std::vector<base::Task> tasks;
      {
        // The tasks are swapped out under the lock and run after its release, since a task that
        // posts another would otherwise lock mutex_ twice on one thread.
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
      }
      for (base::Task& task : tasks) task();
    }
  }

 private:
  std::mutex mutex_;
  std::vector<base::Task> tasks_;
};

}  // namespace

// The input up to its first newline is a query, the rest the contents of a file. A file without a
// control byte is found by any query taken from it.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const auto answers = std::make_shared<Answers>();
  static const std::filesystem::path folder = *base::CreateTemporaryDirectory("index-fuzz");
  static sanvo::DevToolsFileSystemIndexer indexer;
  static int count = 0;
  base::TaskRunner::SetCurrent(answers);

  const std::string_view input(data, size);
  // Without a newline, find() gives npos and min() makes it the input's size: the query is then
  // the whole input and the contents are empty. "ab\ncd" gives the query "ab" and the contents
  // "cd".
  const size_t line_end = std::min(input.find('\n'), input.size());
  const std::string query(input.substr(0, line_end));
  const std::string contents(input.substr(std::min(line_end + 1, input.size())));
  const std::filesystem::path file = folder / std::to_string(++count);
  std::ofstream(file, std::ios::binary) << contents;

  bool done = false;
  auto job = indexer.IndexPath(
      folder.string(), [](int) {}, [](int) {}, [&] { done = true; });
  answers->RunUntil(done);

  // Bytes 9 to 13, tab to carriage return, still count as text, and so do those from 128 up. The
  // cast keeps the latter from turning negative where char is signed, which would make them
  // control bytes.
  const bool is_text = std::ranges::none_of(contents, [](char c) {
    const auto value = static_cast<unsigned char>(c);
    return (value < 32 && (value < 9 || value > 13)) || value == 127;
  });
  for (const std::string& probe :
       {query, contents.substr(0, 40), contents.substr(contents.size() / 2)}) {
    std::vector<std::string> found;
    bool searched = false;
    indexer.SearchInPath(folder.string(), probe, [&](const std::vector<std::string>& paths) {
      found = paths;
      searched = true;
    });
    answers->RunUntil(searched);
    for (const std::string& path : found) CHECK(path.starts_with(folder.string() + "/"));
    // The query need not occur in the file, so only probes cut from the contents must find it, and
    // exactly once.
    if (is_text && probe != query) CHECK(std::ranges::count(found, file.string()) == 1);
  }
  std::filesystem::remove(file);
  return 0;
}
