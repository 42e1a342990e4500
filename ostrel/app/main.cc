#include <string_view>

#include "halvek/utility/utility_main.h"
#include "ostrel/app/ostrel_main_delegate.h"
#include "ostrel/common/crash_reporter/crash_reporter.h"
#include "ostrel/common/crash_reporter/crash_service_main.h"
#include "ostrel/common/ostrel_command_line.h"
#include "platform/base/command_line.h"
#include "platform/base/process.h"
#include "platform/content/content_main.h"

int main(int argc, char** argv) {
  ostrel::OstrelCommandLine::Init(argc, argv);
  base::CommandLine::ForCurrentProcess() = base::CommandLine(ostrel::OstrelCommandLine::argv());
  namespace crash_reporter = ostrel::crash_reporter;
  if (getenv(crash_reporter::kCrashServiceVariable)) base::Exit(crash_reporter::CrashServiceMain());

  // Only the first argument picks the role: those after it may be another program's.
  constexpr std::string_view kTypeSwitch = "--type=";
  const std::string_view first = argc > 1 ? argv[1] : "";
  const std::string_view type =
      first.starts_with(kTypeSwitch) ? first.substr(kTypeSwitch.size()) : "";

  // The engine's utility processes run as ours too, but of other sub-types.
  const bool is_import =
      type == "utility" && base::CommandLine::ForCurrentProcess().GetSwitchValue(
                               "utility-sub-type") == halvek::kProfileImportSubType;
  if (content::IsEngineProcessType(type) && !is_import) {
    crash_reporter::CrashReporter::StartInChild();
    return content::RunEngineProcess(argc, const_cast<const char**>(argv));
  }
  if (type.empty()) crash_reporter::CrashReporter::PrepareForChildren();

  ostrel::OstrelMainDelegate delegate;
  base::Exit(content::ContentMain(delegate, type));
}
