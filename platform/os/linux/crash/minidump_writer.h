#pragma once

#include <sys/types.h>

#include <filesystem>

#include "platform/os/linux/crash/crash_request.h"

namespace os::crash {

// Stops every thread of `pid` with ptrace, reads its registers, stacks and mappings, and writes a
// minidump of it to `path`, with the crashing thread as the request describes it. The threads go
// on afterwards. False when the process could not be read or the file not written.
bool WriteMinidump(pid_t pid, const Request& request, const std::filesystem::path& path);

}  // namespace os::crash
