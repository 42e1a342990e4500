#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ostrel::crash_reporter {

// The environment variable that makes this executable the crash service.
inline constexpr char kCrashServiceVariable[] = "LUMETH_INTERNAL_CRASH_SERVICE";

// The service's folder, "<application> Crashes" in the temporary folder, made when missing and
// refused unless it is this user's alone.
std::optional<std::filesystem::path> CreateCrashServiceDirectory(
    const std::string& application_name);

// The crash service's process, to its end: answers 1 without an application's name, 2 when it
// cannot start.
int CrashServiceMain();

}  // namespace ostrel::crash_reporter
