#pragma once

#include <cstdint>
#include <filesystem>
#include <stop_token>

// Downloads under way are kept in a private folder of the user data, one for each process.
namespace content {

// The first call also clears away what processes that have ended left behind.
std::filesystem::path GetStagingFile(uint32_t download_id);

// Blocks. `target` is replaced in one step or not at all; missing folders are made.
bool MoveStagingFile(const std::filesystem::path& file, const std::filesystem::path& target,
                     std::stop_token stop);

}  // namespace content
