/*
 * Writes the command line of a helper process and, inside that helper, reads it back. The two
 * halves must agree that the type argument comes second and that the program follows the
 * separator.
 */
#include "ostrel/browser/relauncher.h"

#include <algorithm>
#include <vector>

#include "ostrel/common/ostrel_command_line.h"
#include "platform/base/logging.h"
#include "platform/base/path_service.h"
#include "platform/os/launch.h"

namespace ostrel {
namespace {

constexpr char kTypeArgument[] = "--type=relauncher";
constexpr char kSeparator[] = "---";

}  // namespace

bool RelaunchApp(std::span<const std::string> argv) {
  const auto helper = base::PathService::Get(base::PathKey::kChildProcessExecutable);
  if (!helper) {
    LOG(ERROR) << "No CHILD_PROCESS_EXE";
    return false;
  }
  return RelaunchAppWithHelper(*helper, {}, argv);
}

bool RelaunchAppWithHelper(const std::filesystem::path& helper,
                           std::span<const std::string> relauncher_arguments,
                           std::span<const std::string> argv) {
  std::vector<std::string> command{helper, kTypeArgument};
  command.insert(command.end(), relauncher_arguments.begin(), relauncher_arguments.end());
  command.push_back(kSeparator);
  command.insert(command.end(), argv.begin(), argv.end());
  if (os::LaunchWatchingProcess(command)) return true;
  LOG(ERROR) << "base::LaunchProcess failed";
  return false;
}

int RelauncherMain() {
  const std::vector<std::string>& argv = OstrelCommandLine::argv();
  // Four is the least that makes sense: helper, type, separator, program.
  if (argv.size() < 4 || argv[1] != kTypeArgument) {
    LOG(ERROR) << "relauncher process invoked with unexpected arguments";
    return 1;
  }
  // Has to come before the launch, or the new program could run beside the old one.
  os::WaitForLauncherExit();

  // The first separator counts, so the relauncher's own arguments can't include "---", but the
  // program's can. A missing separator leaves a distance of 0 and a trailing one a distance of 1,
  // both without a program.
  const auto separator = std::ranges::find(argv, kSeparator);
  if (argv.end() - separator < 2) {
    LOG(ERROR) << "nothing to relaunch";
    return 1;
  }
  if (!os::LaunchProcess({separator + 1, argv.end()})) {
    LOG(ERROR) << "failed to launch program";
    return 1;
  }
  return 0;
}

}  // namespace ostrel
