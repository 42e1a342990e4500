#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/task_runner.h"

namespace sanvo {

// Finds the files below the folders that DevTools shows that may hold a text, by the runs of
// three characters in them. One index serves the whole process and lives on the file thread;
// every answer comes back on the thread that asked.
class DevToolsFileSystemIndexer {
 public:
  using TotalWorkCallback = std::function<void(int total_work)>;
  using WorkedCallback = std::function<void(int worked)>;
  using DoneCallback = std::function<void()>;
  using SearchCallback = std::function<void(const std::vector<std::string>& paths)>;

  // Indexes the files of one folder that changed since they were last indexed, a chunk per
  // task. Once stopped it reports nothing more.
  class FileSystemIndexingJob : public std::enable_shared_from_this<FileSystemIndexingJob> {
   public:
    FileSystemIndexingJob(std::filesystem::path file_system_path, TotalWorkCallback total_work,
                          WorkedCallback worked, DoneCallback done);
    ~FileSystemIndexingJob();

    void Start();
    void Stop();

   private:
    using Clock = std::chrono::steady_clock;
    using Files = std::map<std::filesystem::path, std::filesystem::file_time_type>;

    void CollectFilesToIndex();
    void IndexFiles();
    void ReadFromFile();
    void FinishFileIndexing(bool success);
    void ReportWorked();
    // Runs `task` on the asking thread, unless the job is stopped by then.
    void Reply(std::function<void()> task);

    const std::filesystem::path file_system_path_;
    const TotalWorkCallback total_work_callback_;
    const WorkedCallback worked_callback_;
    const DoneCallback done_callback_;
    const std::shared_ptr<base::TaskRunner> reply_runner_;

    // The rest is the file thread's, but for `stopped_`, which Stop sets at once as well.
    std::optional<std::filesystem::recursive_directory_iterator> enumerator_;
    Files files_to_index_;
    Files::const_iterator indexing_it_;
    base::ScopedFd current_file_;
    int64_t current_file_offset_ = 0;
    std::vector<int32_t> current_trigrams_;
    std::vector<bool> current_trigrams_set_;
    std::optional<Clock::time_point> last_worked_notification_time_;
    int files_indexed_ = 0;
    std::atomic<bool> stopped_ = false;
  };

  std::shared_ptr<FileSystemIndexingJob> IndexPath(const std::string& file_system_path,
                                                   TotalWorkCallback total_work,
                                                   WorkedCallback worked, DoneCallback done);

  // The indexed files below the folder that hold every run of three characters of `query`.
  // The files are not read again, so a file that merely holds the runs apart is found as well.
  void SearchInPath(const std::string& file_system_path, const std::string& query,
                    SearchCallback callback);
};

}  // namespace sanvo
