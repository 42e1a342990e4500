#pragma once

#include <span>
#include <string>

namespace os {

// Starts `argv[0]`, searched for in PATH, with exactly these arguments, and leaves it to itself. It
// inherits the standard streams and nothing else.
bool LaunchProcess(std::span<const std::string> argv);

// The same for a program that will call WaitForLauncherExit.
bool LaunchWatchingProcess(std::span<const std::string> argv);

// Returns once the process that called LaunchWatchingProcess has ended; at once if none did.
void WaitForLauncherExit();

// The engine opens descriptors without close-on-exec. Call this before starting a program by other
// means.
void MarkDescriptorsCloseOnExec();

}  // namespace os
