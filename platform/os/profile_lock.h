#pragma once

#include <filesystem>

namespace os {

// Whether the lock that a program keeps as a symbolic link to "HOST:+PID" is held: by a process of
// this machine that still runs, or by one of another machine, which cannot be asked. HOST may be
// the machine's name or one of its addresses. A link whose process has gone, or no link at all,
// holds nothing.
bool IsLockLinkHeld(const std::filesystem::path& link);

// Whether another process holds a write lock on the file, as a running program may keep one on a
// file beside its data. The kernel drops such a lock with its process, so a stale one is none.
bool IsFileLockHeld(const std::filesystem::path& file);

}  // namespace os
