#pragma once

#include <filesystem>
#include <optional>

namespace halvek {

std::optional<std::filesystem::path> GetRoamingAppDataDirectory();
std::optional<std::filesystem::path> GetDefaultUserDataDirectory();

// Chooses the user data directory (HALVEK_USER_DATA_DIR, else "user-data-dir", else the default),
// creates it and registers it with the path service. Empty when not even the default can be had.
std::filesystem::path GetUserDataDir();

}  // namespace halvek
