/*
 * Builds each log line in a stream and writes it out when the message object is destroyed.
 * InitLogging sets the threshold, the prefix style and the file descriptor that all messages
 * share, without a lock. The constructor writes the prefix, the caller appends its text, and the
 * destructor drops or writes the whole line.
 */
#include "platform/base/logging.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/base/files.h"

namespace base {
namespace {

LogSeverity g_minimum_severity = LogSettings().minimum_severity;
int g_log_file = -1;
bool g_with_process_and_time = false;

}  // namespace

void InitLogging(const LogSettings& settings) {
  g_minimum_severity = settings.minimum_severity;
  g_with_process_and_time = settings.with_process_and_time;
  if (settings.file.empty()) return;
  const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
  // A failed open leaves -1, and lines then go to standard error alone.
  g_log_file = open(settings.file.c_str(), settings.start_afresh ? flags | O_TRUNC : flags, 0600);
}

LogMessage::LogMessage(LogSeverity severity, std::source_location location) : severity_(severity) {
  constexpr const char* kNames[] = {"INFO", "WARNING", "ERROR", "FATAL"};
  stream_ << '[';
  if (g_with_process_and_time) {
    timeval now = {};
    gettimeofday(&now, nullptr);
    tm local = {};
    localtime_r(&now.tv_sec, &local);
    char time[32];
    const size_t length = strftime(time, sizeof time, "%m%d/%H%M%S", &local);
    // Appends the microseconds as six digits: 42 after "0314/150926" gives "0314/150926.000042".
    snprintf(time + length, sizeof time - length, ".%06ld", static_cast<long>(now.tv_usec));
    stream_ << getpid() << ':' << syscall(SYS_gettid) << ':' << time << ':';
  }
  stream_ << kNames[static_cast<int>(severity)] << ':'
          << std::filesystem::path(location.file_name()).filename().string() << '('
          << location.line() << ")] ";
}

LogMessage::~LogMessage() {
  if (severity_ < g_minimum_severity) return;
  stream_ << '\n';
  WriteAll(STDERR_FILENO, stream_.view());
  if (g_log_file >= 0) WriteAll(g_log_file, stream_.view());
  // FATAL is the highest severity, so the threshold above cannot drop it, and its line is written
  // before the abort.
  if (severity_ == LogSeverity::FATAL) std::abort();
}

}  // namespace base
