#pragma once

#include <filesystem>
#include <string>

// Hands files and URLs to the desktop. Each function answers whether the desktop accepted.
namespace platform_util {

bool ShowItemInFolder(const std::filesystem::path& path);
bool OpenItem(const std::filesystem::path& path);
// Whether the program then comes to the front is the desktop's decision.
bool OpenExternal(const std::string& url);
// Never deletes for good: an item that no trash can take stays where it is.
bool MoveItemToTrash(const std::filesystem::path& path);
void Beep();

}  // namespace platform_util
