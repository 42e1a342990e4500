#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::crash_reporter {

// Uploads dumps, at most so many on one day (UTC), counted across runs in a checkpoint file.
class ReportSender {
 public:
  enum class Result { kFailed, kRejected, kAccepted, kThrottled };

  // The day as year * 10000 + month * 100 + day, and the uploads on it.
  struct Checkpoint {
    int date = 0;
    int count = 0;
  };
  static Checkpoint ParseCheckpoint(std::string_view text);
  static std::string FormatCheckpoint(const Checkpoint& checkpoint);
  static int Today();

  ReportSender(std::filesystem::path checkpoint_path, int max_reports_per_day);

  // With the report's id when it was accepted.
  Result Send(const std::string& url, const std::map<std::string, std::string>& fields,
              const std::filesystem::path& dump, std::string& report_id);

 private:
  const std::filesystem::path checkpoint_path_;
  const int max_reports_per_day_;
  std::mutex mutex_;
  Checkpoint checkpoint_;
};

}  // namespace ostrel::crash_reporter
