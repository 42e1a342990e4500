#include "ostrel/common/crash_reporter/report_sender.h"

#include <ctime>

#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/strings.h"
#include "platform/net/form_post.h"

namespace ostrel::crash_reporter {
namespace {

constexpr char kCheckpointSignature[] = "GBP1";
constexpr char kUserAgent[] = "Breakpad/1.0 (Linux)";
constexpr char kDumpField[] = "upload_file_minidump";

}  // namespace

ReportSender::Checkpoint ReportSender::ParseCheckpoint(std::string_view text) {
  const std::vector<std::string> lines = base::Split(text, "\n");
  if (lines.size() < 3 || base::TrimWhitespace(lines[0]) != kCheckpointSignature) return {};
  const auto date = base::ParseInteger<int>(base::TrimWhitespace(lines[1]));
  const auto count = base::ParseInteger<int>(base::TrimWhitespace(lines[2]));
  if (!date || !count || *count < 0) return {};
  return {*date, *count};
}

std::string ReportSender::FormatCheckpoint(const Checkpoint& checkpoint) {
  return base::StringPrintf("%s\n%d\n%d\n", kCheckpointSignature, checkpoint.date,
                            checkpoint.count);
}

int ReportSender::Today() {
  const time_t now = time(nullptr);
  tm utc = {};
  gmtime_r(&now, &utc);
  return (utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday;
}

ReportSender::ReportSender(std::filesystem::path checkpoint_path, int max_reports_per_day)
    : checkpoint_path_(std::move(checkpoint_path)),
      max_reports_per_day_(max_reports_per_day),
      checkpoint_(ParseCheckpoint(base::ReadFile(checkpoint_path_, 4096).contents.value_or(""))) {}

ReportSender::Result ReportSender::Send(const std::string& url,
                                        const std::map<std::string, std::string>& fields,
                                        const std::filesystem::path& dump, std::string& report_id) {
  const std::lock_guard lock(mutex_);
  const int today = Today();
  if (checkpoint_.date == today && checkpoint_.count >= max_reports_per_day_)
    return Result::kThrottled;

  net::FormPost post{.url = url, .user_agent = kUserAgent, .file_field = kDumpField, .file = dump};
  post.fields.assign(fields.begin(), fields.end());
  const net::FormPostResult answer = net::SendFormPost(post);
  if (answer.outcome != net::FormPostResult::Outcome::kAnswered) {
    LOG(WARNING) << "The report was not sent: " << answer.error;
    return Result::kFailed;
  }
  if (answer.status >= 400 && answer.status <= 499) return Result::kRejected;
  if (answer.status != 200) return Result::kFailed;

  report_id = answer.body;
  if (checkpoint_.date != today) checkpoint_ = {today, 0};
  ++checkpoint_.count;
  if (!base::WriteFileAtomically(checkpoint_path_, FormatCheckpoint(checkpoint_)))
    LOG(ERROR) << "Could not write " << checkpoint_path_;
  return Result::kAccepted;
}

}  // namespace ostrel::crash_reporter
