#include "chromium_src/chrome/browser/ui/webui/halvek_file_data_source.h"

#include "ostrel/common/asar/asar_util.h"
#include "platform/base/logging.h"
#include "platform/base/task_runner.h"
#include "platform/base/url_util.h"
#include "platform/net/mime_types.h"

namespace {

// The whole file is held in memory while it is served.
constexpr size_t kMaxFileSize = size_t{256} << 20;

std::optional<std::filesystem::path> ToFilePath(const std::string& path) {
  return base::FileURLToFilePath(GURL("file:///" + path));
}

std::string ReadOrEmpty(const std::filesystem::path& file) {
  base::ReadFileResult read = asar::ReadFileToString(file, kMaxFileSize);
  if (!read.contents)
    LOG(WARNING) << "A privileged page could not read " << file << ": " << read.error;
  return std::move(read.contents).value_or("");
}

}  // namespace

std::string HalvekFileDataSource::GetMimeType(const std::string& path) const {
  const auto file = ToFilePath(path);
  return file ? net::GetMimeTypeFromFile(*file) : "";
}

void HalvekFileDataSource::StartDataRequest(const std::string& path, GotDataCallback done) {
  const auto file = ToFilePath(path);
  if (!file) return done("HTTP/1.1 404 Not Found\n\n");
  base::PostTaskAndReply(
      base::FileThread(), [file] { return ReadOrEmpty(*file); }, std::move(done));
}
