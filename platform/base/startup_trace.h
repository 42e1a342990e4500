#pragma once

#include <string_view>

namespace base {

// With HALVEK_STARTUP_TRACE in the environment, writes "startup STEP MILLISECONDS" to standard
// error the first time each step of start-up is reached, in milliseconds since the Unix epoch, the
// clock that pages' `performance.timeOrigin` also counts on. For measuring where start-up goes.
void MarkStartup(std::string_view step);

}  // namespace base
