#pragma once

#include <filesystem>
#include <source_location>
#include <sstream>

// LOG(ERROR) << "Could not open " << path;
#define LOG(severity) ::base::LogMessage(::base::LogSeverity::severity).stream()

// Stops the process. For broken invariants only: nothing that a script or a page can bring about.
#define CHECK(condition) \
  while (!(condition)) LOG(FATAL) << "Check failed: " #condition ". "

namespace base {

enum class LogSeverity { INFO, WARNING, ERROR, FATAL };

struct LogSettings {
  LogSeverity minimum_severity = LogSeverity::WARNING;
  std::filesystem::path file;          // Written to besides standard error.
  bool start_afresh = false;           // Empties the file first.
  bool with_process_and_time = false;  // Each line names its process, thread and time.
};

// Call before other threads start.
void InitLogging(const LogSettings& settings);

// One line of the log, written when the object goes.
class LogMessage {
 public:
  explicit LogMessage(LogSeverity severity,
                      std::source_location location = std::source_location::current());
  ~LogMessage();

  std::ostream& stream() { return stream_; }

 private:
  const LogSeverity severity_;
  std::ostringstream stream_;
};

}  // namespace base
