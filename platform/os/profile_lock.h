#pragma once

#include <filesystem>

namespace os {

// Whether the lock that a program keeps as a symbolic link to "HOST:+PID" is held: by a process of
// this machine that still runs, or by one of another machine, which cannot be asked. HOST may be
// the machine's name or one of its addresses. A link whose process has gone, or no link at all,
// holds nothing.
bool IsLockLinkHeld(const std::filesystem::path& link);

}  // namespace os
