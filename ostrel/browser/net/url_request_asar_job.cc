#include "ostrel/browser/net/url_request_asar_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ostrel/common/asar/asar_util.h"
#include "platform/base/files.h"
#include "platform/base/strings.h"
#include "platform/base/url_util.h"
#include "platform/net/gzip.h"
#include "platform/net/http_byte_range.h"
#include "platform/net/mime_types.h"
#include "platform/net/url_request_simple_job.h"

namespace ostrel {
namespace {

constexpr uint64_t kChunkSize = 1024 * 1024;
// An entry up to this size is passed on in less time than a copy of it takes to make.
constexpr uint64_t kMaxPassedOnSize = 4 * kChunkSize;

}  // namespace

// The bytes to serve. Its methods block.
class URLRequestAsarJob::Source {
 public:
  struct Chunk {
    int error = net::OK;
    std::string bytes;  // Empty at the end.
  };

  explicit Source(std::filesystem::path path) : path_(std::move(path)) {}

  int Open(const std::string& range_header) {
    const std::optional<asar::ArchivePath> split = asar::GetAsarArchivePath(path_);
    if (const int error = split ? OpenEntry(*split) : OpenFile()) return error;
    const std::optional<net::ByteRange> range = net::ResolveRangeHeader(range_header, left_.size);
    if (!range) return net::ERR_REQUEST_RANGE_NOT_SATISFIABLE;
    left_ = {left_.first + range->first, range->size};
    return net::OK;
  }

  Chunk Read() {
    if (!IsCompressed() || left_.size == 0) return ReadBytes(std::min(left_.size, kChunkSize));

    const Chunk compressed = ReadBytes(left_.size);
    if (compressed.error) return compressed;
    std::optional<std::string> bytes = net::Gunzip(compressed.bytes);
    return bytes ? Chunk{.bytes = std::move(*bytes)} : Chunk{net::ERR_CONTENT_DECODING_FAILED};
  }

  std::optional<std::filesystem::path> GetAsFile() {
    if (IsCompressed()) return std::nullopt;
    if (!archive_) return path_;
    return entry_size_ > kMaxPassedOnSize ? archive_->CopyFileOut(path_) : std::nullopt;
  }

 private:
  bool IsCompressed() const {
    return base::EqualsIgnoringCase(path_.extension().native(), ".svgz");
  }

  int OpenEntry(const asar::ArchivePath& split) {
    const std::shared_ptr<asar::Archive> archive = asar::GetOrCreateAsarArchive(split.archive);
    const auto info = archive ? archive->GetFileInfo(split.inner) : std::nullopt;
    if (!info) return net::ERR_FILE_NOT_FOUND;
    if (info->unpacked) {
      path_ = archive->CopyFileOut(split.inner).value_or("");
      return OpenFile();
    }
    archive_ = archive;
    path_ = split.inner;
    entry_size_ = info->size;
    left_ = {info->offset, info->size};
    return net::OK;
  }

  int OpenFile() {
    // Opening a pipe would block the thread.
    file_ = base::ScopedFd(open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (!file_ || fstat(file_.get(), &status) != 0) return net::MapSystemError(errno);
    if (!S_ISREG(status.st_mode)) return net::ERR_FILE_NOT_FOUND;
    left_ = {0, static_cast<uint64_t>(status.st_size)};
    return net::OK;
  }

  Chunk ReadBytes(uint64_t size) {
    std::string bytes(size, '\0');
    const int fd = archive_ ? archive_->GetFD() : file_.get();
    const ssize_t count = pread(fd, bytes.data(), size, left_.first);
    if (count < 0) return {net::MapSystemError(errno)};
    bytes.resize(count);
    left_ = {left_.first + count, left_.size - count};
    return {.bytes = std::move(bytes)};
  }

  std::filesystem::path path_;              // Inside the archive, when there is one.
  std::shared_ptr<asar::Archive> archive_;  // For a packed entry.
  uint64_t entry_size_ = 0;
  base::ScopedFd file_;  // For anything else.
  net::ByteRange left_;
};

template <typename Work, typename Reply>
void URLRequestAsarJob::UseSource(Work work, Reply reply) {
  base::PostTaskAndReply(base::FileThread(), std::bind_front(std::move(work), source_),
                         lifetime_.Guard(std::move(reply)));
}

void URLRequestAsarJob::Start() {
  const std::optional<std::filesystem::path> path = base::FileURLToFilePath(request().url());
  if (!path) return NotifyDone(net::ERR_FILE_NOT_FOUND);

  source_ = std::make_shared<Source>(*path);
  const std::string range = request().info().headers.Get("Range").value_or("");
  UseSource(
      [range](const auto& source) { return source->Open(range); },
      [this, path](int error) {
        if (error) return NotifyDone(error);
        NotifyHeadersComplete(net::MakeLocalResponseHeaders(net::GetMimeTypeFromFile(*path), ""));
      });
}

void URLRequestAsarJob::Read() {
  UseSource(&Source::Read, [this](Source::Chunk chunk) {
    chunk.bytes.empty() ? NotifyDone(chunk.error) : NotifyData(std::move(chunk.bytes));
  });
}

void URLRequestAsarJob::GetBodyAsFile(FileCallback done) {
  UseSource(&Source::GetAsFile, std::move(done));
}

}  // namespace ostrel
