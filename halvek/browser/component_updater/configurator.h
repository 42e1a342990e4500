#pragma once

#include <chrono>
#include <string>

namespace base {
class CommandLine;
}

namespace component_updater {

// Where both update services ask: "--component-updater=url-source=URL". No server is built in, so
// without the switch there is none, and checks fail.
std::string GetUpdateUrl(const base::CommandLine& command_line);

// How long after the first registration the services first check every component, and how long
// they wait between checks. "--component-updater=fast-update" makes both short.
struct UpdateDelays {
  std::chrono::seconds initial;
  std::chrono::seconds next_check;
};
UpdateDelays GetUpdateDelays(const base::CommandLine& command_line);

}  // namespace component_updater
