#include "ostrel/common/crash_reporter/crash_service_main.h"

#include <sys/stat.h>
#include <unistd.h>

#include "ostrel/common/crash_reporter/crash_service.h"
#include "platform/base/command_line.h"
#include "platform/base/logging.h"
#include "platform/base/path_service.h"
#include "platform/base/strings.h"

namespace ostrel::crash_reporter {
namespace {

constexpr char kApplicationNameSwitch[] = "application-name";

bool IsUsableName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::optional<std::filesystem::path> CreateCrashServiceDirectory(
    const std::string& application_name) {
  const auto temp = base::PathService::Get(base::PathKey::kTemp);
  if (!temp) return std::nullopt;
  const std::filesystem::path folder = *temp / (application_name + " Crashes");
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  // Another user's folder, or a link that someone laid, is not ours to write into.
  struct stat status = {};
  if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
      status.st_uid != getuid() || (status.st_mode & 077) != 0)
    return std::nullopt;
  return folder;
}

int CrashServiceMain() {
  base::CommandLine& command_line = base::CommandLine::ForCurrentProcess();
  const std::string application_name = command_line.GetSwitchValue(kApplicationNameSwitch);
  if (!command_line.HasSwitch(kApplicationNameSwitch)) {
    LOG(ERROR) << "Application's name must be specified with --" << kApplicationNameSwitch;
    return 1;
  }
  if (!IsUsableName(application_name)) {
    LOG(ERROR) << "The application's name cannot name a folder: " << application_name;
    return 1;
  }
  const auto folder = CreateCrashServiceDirectory(application_name);
  if (!folder) {
    LOG(ERROR) << "Could not make the crash folder of " << application_name;
    return 2;
  }

  const int verbosity = base::ParseInteger<int>(command_line.GetSwitchValue("v")).value_or(0);
  base::InitLogging(
      {.minimum_severity = verbosity >= 1 ? base::LogSeverity::INFO : base::LogSeverity::WARNING,
       .file = *folder / "operation_log.txt",
       .with_process_and_time = true});
  std::string text;
  for (const auto& [name, value] : command_line.switches())
    text += " --" + name + (value.empty() ? "" : "=" + value);
  LOG(INFO) << "Session start. cmdline is [" << text << "]";

  // These are the service's own, whatever the command line says.
  command_line.AppendSwitch("max-reports", "128");
  command_line.AppendSwitch("reporter", "Halvek-crash-service");

  // Left to the end of the process: uploads that wait for their next attempt still hold it.
  auto* const service = new CrashService;
  if (!service->Initialize(application_name, *folder, *folder)) return 2;
  LOG(INFO) << "Ready to process crash requests";
  const int exit_code = service->ProcessingLoop();
  LOG(INFO) << "Session end. return code is " << exit_code;
  return exit_code;
}

}  // namespace ostrel::crash_reporter
