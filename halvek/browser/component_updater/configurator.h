#pragma once

#include <string>

namespace base {
class CommandLine;
}

namespace component_updater {

// Where both update services ask: "--component-updater=url-source=URL". No server is built in, so
// without the switch there is none, and checks fail.
std::string GetUpdateUrl(const base::CommandLine& command_line);

}  // namespace component_updater
