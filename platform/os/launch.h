#pragma once

#include <filesystem>
#include <future>
#include <span>
#include <string>

#include "platform/base/files.h"

namespace os {

// Starts `argv[0]`, searched for in PATH, with exactly these arguments, and leaves it to itself. It
// inherits the standard streams and nothing else.
bool LaunchProcess(std::span<const std::string> argv);

// The same for a program that will call WaitForLauncherExit.
bool LaunchWatchingProcess(std::span<const std::string> argv);

// Starts a program that has no input and outlasts our terminal, in our working folder unless given
// another. The result will tell whether it ended well; it is not valid if it could not start.
std::future<bool> LaunchDetachedProcess(std::span<const std::string> argv,
                                        const std::filesystem::path& working_folder);

// The same for a child that talks to us over a socket: it finds its end as the descriptor that
// TakeParentChannel gives, and ours is the result. Invalid when the child could not start.
base::ScopedFd LaunchProcessWithChannel(std::span<const std::string> argv);

// In such a child, its end of the socket; invalid in any other process. Gives it only once.
base::ScopedFd TakeParentChannel();

// Returns once the process that called LaunchWatchingProcess has ended; at once if none did.
void WaitForLauncherExit();

// The engine opens descriptors without close-on-exec. Call this before starting a program by other
// means.
void MarkDescriptorsCloseOnExec();

}  // namespace os
