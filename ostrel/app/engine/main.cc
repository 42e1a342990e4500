// The engine starts this executable for its child processes. It holds what they need of the
// runtime, the crash handler and the stand-ins for library functions that they call, but not Node
// and the rest, which the loader would take twice as long to bind in each child. The engine waits
// for its first child as it starts.

#include <string>
#include <vector>

#include "ostrel/common/crash_reporter/crash_reporter.h"
#include "platform/base/command_line.h"
#include "platform/content/content_main.h"

int main(int argc, char** argv) {
  // The crash handler names the kind of process after it.
  base::CommandLine::ForCurrentProcess() =
      base::CommandLine(std::vector<std::string>(argv, argv + argc));
  ostrel::crash_reporter::CrashReporter::StartInChild();
  return content::RunEngineProcess(argc, const_cast<const char**>(argv));
}
