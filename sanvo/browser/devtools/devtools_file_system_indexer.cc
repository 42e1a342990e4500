#include "sanvo/browser/devtools/devtools_file_system_indexer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iterator>

namespace sanvo {
namespace {

using Path = std::filesystem::path;
using FileTime = std::filesystem::file_time_type;

// The alphabet of the index: printable ASCII without the capitals, so 69 characters.
constexpr int kAlphabetSize = 69;
constexpr int kTrigramCount = kAlphabetSize * kAlphabetSize * kAlphabetSize;
constexpr uint8_t kUndefined = 255;
// A byte that text does not hold: the file is kept without trigrams.
constexpr uint8_t kBinary = 254;

constexpr size_t kChunkSize = 10240;
constexpr auto kWorkedReportInterval = std::chrono::milliseconds(200);

constexpr std::array<uint8_t, 256> MakeTrigramChars() {
  std::array<uint8_t, 256> chars{};
  for (int byte = 0; byte < 256; ++byte) {
    int c = byte == '\t' ? ' ' : byte;
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c > 127 || (c >= 10 && c <= 13)) {
      chars[byte] = kUndefined;
    } else if (c < 32 || c == 127) {
      chars[byte] = kBinary;
    } else if (c <= 64) {
      chars[byte] = static_cast<uint8_t>(c - 32);
    } else {
      chars[byte] = static_cast<uint8_t>(c - 58);
    }
  }
  return chars;
}

constexpr std::array<uint8_t, 256> kTrigramChars = MakeTrigramChars();

uint8_t TrigramChar(char byte) { return kTrigramChars[static_cast<uint8_t>(byte)]; }

// The trigram of three characters, or -1 when one of them is outside the alphabet.
int32_t TrigramAt(const uint8_t* chars) {
  if (chars[0] >= kAlphabetSize || chars[1] >= kAlphabetSize || chars[2] >= kAlphabetSize)
    return -1;
  return (chars[0] * kAlphabetSize + chars[1]) * kAlphabetSize + chars[2];
}

bool IsBelow(const Path& path, const Path& folder) {
  auto [folder_end, path_it] =
      std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  // A trailing separator leaves an empty last element behind.
  if (folder_end != folder.end() && folder_end->empty()) ++folder_end;
  return folder_end == folder.end() && path_it != path.end();
}

// Lives on the file thread for the rest of the process. A file keeps its id, and the trigrams it
// once had, when it changes.
class Index {
 public:
  static Index& Get() {
    static auto* const index = new Index;
    return *index;
  }

  std::optional<FileTime> LastModifiedTimeForFile(const Path& path) const {
    const auto it = index_times_.find(path);
    if (it == index_times_.end()) return std::nullopt;
    return it->second;
  }

  void SetTrigramsForFile(const Path& path, const std::vector<int32_t>& trigrams, FileTime time) {
    const uint32_t file_id = GetFileId(path);
    for (const int32_t trigram : trigrams) {
      postings_[trigram].push_back(file_id);
      normalized_[trigram] = false;
    }
    index_times_[path] = time;
  }

  // Sorts what was added since the last time, so that searches intersect sorted lists.
  void NormalizeVectors() {
    for (int trigram = 0; trigram < kTrigramCount; ++trigram) {
      if (normalized_[trigram]) continue;
      std::vector<uint32_t>& ids = postings_[trigram];
      std::ranges::sort(ids);
      ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
      ids.shrink_to_fit();
      normalized_[trigram] = true;
    }
  }

  std::vector<Path> Search(const std::string& query) {
    std::vector<uint8_t> chars(query.size());
    std::ranges::transform(query, chars.begin(), TrigramChar);
    std::vector<int32_t> trigrams;
    for (size_t i = 0; i + 2 < chars.size(); ++i) {
      if (const int32_t trigram = TrigramAt(&chars[i]); trigram >= 0) trigrams.push_back(trigram);
    }
    // A search may come while a job is adding ids, before they are sorted.
    NormalizeVectors();
    std::vector<uint32_t> candidates;
    for (size_t i = 0; i < trigrams.size(); ++i) {
      const std::vector<uint32_t>& ids = postings_[trigrams[i]];
      if (i == 0) {
        candidates = ids;
        continue;
      }
      std::vector<uint32_t> both;
      std::ranges::set_intersection(candidates, ids, std::back_inserter(both));
      candidates = std::move(both);
    }
    std::vector<Path> paths;
    for (const auto& [path, id] : file_ids_) {
      if (trigrams.empty() || std::ranges::binary_search(candidates, id)) paths.push_back(path);
    }
    return paths;
  }

 private:
  Index() : postings_(kTrigramCount), normalized_(kTrigramCount, true) {}

  uint32_t GetFileId(const Path& path) {
    const auto [it, added] = file_ids_.try_emplace(path, last_file_id_ + 1);
    if (added) ++last_file_id_;
    return it->second;
  }

  std::map<Path, uint32_t> file_ids_;
  uint32_t last_file_id_ = 0;
  std::vector<std::vector<uint32_t>> postings_;
  std::vector<bool> normalized_;
  std::map<Path, FileTime> index_times_;
};

}  // namespace

DevToolsFileSystemIndexer::FileSystemIndexingJob::FileSystemIndexingJob(
    Path file_system_path, TotalWorkCallback total_work, WorkedCallback worked, DoneCallback done)
    : file_system_path_(std::move(file_system_path)),
      total_work_callback_(std::move(total_work)),
      worked_callback_(std::move(worked)),
      done_callback_(std::move(done)),
      reply_runner_(base::TaskRunner::Current()) {}

DevToolsFileSystemIndexer::FileSystemIndexingJob::~FileSystemIndexingJob() = default;

void DevToolsFileSystemIndexer::FileSystemIndexingJob::Start() {
  base::FileThread().PostTask([self = shared_from_this()] { self->CollectFilesToIndex(); });
}

void DevToolsFileSystemIndexer::FileSystemIndexingJob::Stop() {
  // Set here as well, so that no answer already on its way runs after this.
  stopped_ = true;
  base::FileThread().PostTask([self = shared_from_this()] {
    self->stopped_ = true;
    self->current_file_ = base::ScopedFd();
  });
}

void DevToolsFileSystemIndexer::FileSystemIndexingJob::Reply(std::function<void()> task) {
  if (!reply_runner_) return;
  reply_runner_->PostTask([self = shared_from_this(), task = std::move(task)] {
    if (!self->stopped_) task();
  });
}

void DevToolsFileSystemIndexer::FileSystemIndexingJob::CollectFilesToIndex() {
  if (stopped_) return;
  std::error_code error;
  if (!enumerator_) {
    enumerator_.emplace(file_system_path_,
                        std::filesystem::directory_options::skip_permission_denied, error);
    if (error) enumerator_.emplace();
  }
  // One file a task, so that a large folder does not hold the thread.
  std::filesystem::recursive_directory_iterator& it = *enumerator_;
  for (; it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    // Links stay unfollowed, so that only what lies in the folder is read.
    if (it->is_symlink(error) || !it->is_regular_file(error)) continue;
    const Path path = it->path();
    const FileTime time = it->last_write_time(error);
    it.increment(error);
    if (error) enumerator_.emplace();
    const std::optional<FileTime> indexed = Index::Get().LastModifiedTimeForFile(path);
    if (!indexed || time > *indexed) files_to_index_.emplace(path, time);
    base::FileThread().PostTask([self = shared_from_this()] { self->CollectFilesToIndex(); });
    return;
  }
  enumerator_.emplace();
  Reply([this, total = static_cast<int>(files_to_index_.size())] { total_work_callback_(total); });
  indexing_it_ = files_to_index_.begin();
  IndexFiles();
}

void DevToolsFileSystemIndexer::FileSystemIndexingJob::IndexFiles() {
  if (stopped_) return;
  if (indexing_it_ == files_to_index_.end()) {
    Index::Get().NormalizeVectors();
    Reply([this] { done_callback_(); });
    return;
  }
  // Nothing that waits for a writer, nor a device that never ends, is read.
  current_file_ = base::ScopedFd(
      ::open(indexing_it_->first.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  struct stat status {};
  if (!current_file_ || ::fstat(current_file_.get(), &status) != 0 || !S_ISREG(status.st_mode))
    return FinishFileIndexing(false);
  current_file_offset_ = 0;
  current_trigrams_.clear();
  current_trigrams_set_.assign(kTrigramCount, false);
  ReadFromFile();
}

void DevToolsFileSystemIndexer::FileSystemIndexingJob::ReadFromFile() {
  if (stopped_) {
    current_file_ = base::ScopedFd();
    return;
  }
  std::array<char, kChunkSize> chunk;
  ssize_t size;
  do {
    size = ::pread(current_file_.get(), chunk.data(), chunk.size(), current_file_offset_);
  } while (size < 0 && errno == EINTR);
  if (size < 0) return FinishFileIndexing(false);
  if (size <= 2) return FinishFileIndexing(true);

  std::array<uint8_t, kChunkSize> chars;
  for (ssize_t i = 0; i < size; ++i) {
    chars[i] = TrigramChar(chunk[i]);
    if (chars[i] == kBinary) {
      current_trigrams_.clear();
      return FinishFileIndexing(true);
    }
  }
  for (ssize_t i = 0; i + 2 < size; ++i) {
    const int32_t trigram = TrigramAt(&chars[i]);
    if (trigram < 0 || current_trigrams_set_[trigram]) continue;
    current_trigrams_set_[trigram] = true;
    current_trigrams_.push_back(trigram);
  }
  // The next chunk starts two bytes back, so that no trigram across the border is lost.
  current_file_offset_ += size - 2;
  base::FileThread().PostTask([self = shared_from_this()] { self->ReadFromFile(); });
}

void DevToolsFileSystemIndexer::FileSystemIndexingJob::FinishFileIndexing(bool success) {
  current_file_ = base::ScopedFd();
  if (success)
    Index::Get().SetTrigramsForFile(indexing_it_->first, current_trigrams_, indexing_it_->second);
  ReportWorked();
  ++indexing_it_;
  IndexFiles();
}

void DevToolsFileSystemIndexer::FileSystemIndexingJob::ReportWorked() {
  ++files_indexed_;
  const Clock::time_point now = Clock::now();
  if (last_worked_notification_time_ &&
      now - *last_worked_notification_time_ < kWorkedReportInterval)
    return;
  last_worked_notification_time_ = now;
  Reply([this, worked = std::exchange(files_indexed_, 0)] { worked_callback_(worked); });
}

std::shared_ptr<DevToolsFileSystemIndexer::FileSystemIndexingJob>
DevToolsFileSystemIndexer::IndexPath(const std::string& file_system_path,
                                     TotalWorkCallback total_work, WorkedCallback worked,
                                     DoneCallback done) {
  auto job = std::make_shared<FileSystemIndexingJob>(Path(file_system_path), std::move(total_work),
                                                     std::move(worked), std::move(done));
  job->Start();
  return job;
}

void DevToolsFileSystemIndexer::SearchInPath(const std::string& file_system_path,
                                             const std::string& query, SearchCallback callback) {
  base::PostTaskAndReply(
      base::FileThread(),
      [folder = Path(file_system_path), query] {
        std::vector<std::string> paths;
        for (const Path& path : Index::Get().Search(query)) {
          if (IsBelow(path, folder)) paths.push_back(path.string());
        }
        return paths;
      },
      [callback = std::move(callback)](const std::vector<std::string>& paths) { callback(paths); });
}

}  // namespace sanvo
