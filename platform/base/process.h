#pragma once

#include <optional>
#include <string>

#include "platform/base/task_runner.h"

namespace base {

std::optional<std::string> GetEnvironmentVariable(const char* name);

// Registers clean-up for Exit, which runs the newest first. Usable from any thread.
void AtExit(Task task);

// The one way this process ends in good order: runs the clean-up, lets the file thread finish and
// skips static destructors, which are unsafe while Node and the engine still have threads.
[[noreturn]] void Exit(int code);

// Ends the process with an access violation.
[[noreturn]] void Crash();

}  // namespace base
