#pragma once

#include <filesystem>
#include <span>
#include <string>

// Restarting goes through a copy of the executable, the relauncher, which outlives this process:
//
//   halvek --type=relauncher [its own arguments] --- PROGRAM [ARGUMENT...]
namespace ostrel {

// Has `argv` started once this process has ended. False when no relauncher could be started.
bool RelaunchApp(std::span<const std::string> argv);
bool RelaunchAppWithHelper(const std::filesystem::path& helper,
                           std::span<const std::string> relauncher_arguments,
                           std::span<const std::string> argv);

int RelauncherMain();

}  // namespace ostrel
