#include "platform/net/url_fetcher.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/base/files.h"
#include "platform/base/strings.h"

namespace net {

// Writes beside the file, so that a fetch that fails leaves what was there.
class URLFetcher::Output {
 public:
  Output(const std::filesystem::path& path, uint64_t request_id)
      : path_(path),
        partial_path_(path.parent_path() /
                      base::StringPrintf(".fetch-%d-%lu", getpid(), request_id)) {}

  ~Output() {
    if (file_) unlink(partial_path_.c_str());
  }

  int Write(std::string_view bytes) {
    if (!file_) {
      file_ = base::ScopedFd(
          open(partial_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    }
    return file_ && base::WriteAll(file_.get(), bytes) ? OK : MapSystemError(errno);
  }

  int Commit() {
    if (const int error = Write({})) return error;
    return rename(partial_path_.c_str(), path_.c_str()) == 0 ? OK : MapSystemError(errno);
  }

 private:
  const std::filesystem::path path_;
  const std::filesystem::path partial_path_;
  base::ScopedFd file_;
};

URLFetcher::URLFetcher(URLRequestContext& context, RequestInfo info,
                       const std::filesystem::path& path, Callback done)
    : done_(std::move(done)), request_(context, std::move(info), *this) {
  if (!path.empty()) output_ = std::make_shared<Output>(path, request_.identifier());
  request_.Start();
}

URLFetcher::~URLFetcher() {
  if (output_) base::FileThread().PostTask([output = std::move(output_)] {});
}

void URLFetcher::OnResponseStarted(URLRequest& request) { request.Read(); }

void URLFetcher::OnDataRead(URLRequest& request, std::string bytes) {
  if (!output_) {
    body_ += bytes;
    return request.Read();
  }
  base::PostTaskAndReply(
      base::FileThread(),
      [output = output_, bytes = std::move(bytes)] { return output->Write(bytes); },
      lifetime_.Guard([this](int error) { error ? request_.Finish(error) : request_.Read(); }));
}

void URLFetcher::OnCompleted(URLRequest& request, int result) {
  if (!output_) return Report(result);
  const bool succeeded = result == OK && request.response().headers;
  base::PostTaskAndReply(
      base::FileThread(),
      [output = std::move(output_), result, succeeded]() mutable {
        const std::shared_ptr<Output> last = std::move(output);
        return succeeded ? last->Commit() : result;
      },
      lifetime_.Guard([this](int error) { Report(error); }));
}

void URLFetcher::Report(int error) {
  std::exchange(done_, nullptr)({error, request_.response().headers, std::move(body_)});
}

}  // namespace net
