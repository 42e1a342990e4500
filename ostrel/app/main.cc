#include <string_view>

#include "ostrel/app/ostrel_main_delegate.h"
#include "ostrel/common/ostrel_command_line.h"
#include "platform/base/command_line.h"
#include "platform/base/process.h"

int main(int argc, char** argv) {
  ostrel::OstrelCommandLine::Init(argc, argv);
  base::CommandLine::ForCurrentProcess() = base::CommandLine(ostrel::OstrelCommandLine::argv());

  // Only the first argument picks the role: those after it may be another program's.
  constexpr std::string_view kTypeSwitch = "--type=";
  const std::string_view first = argc > 1 ? argv[1] : "";
  const std::string_view type =
      first.starts_with(kTypeSwitch) ? first.substr(kTypeSwitch.size()) : "";

  ostrel::OstrelMainDelegate delegate;
  base::Exit(content::ContentMain(delegate, type));
}
