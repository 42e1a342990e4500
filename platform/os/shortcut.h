#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Files that start a program: desktop entries.
namespace os {

struct ShortcutProperties {
  struct Icon {
    std::filesystem::path path;
    int index = 0;
  };

  std::optional<std::filesystem::path> target;
  std::optional<std::filesystem::path> working_dir;
  std::optional<std::string> arguments;  // Quoted as on a command line.
  std::optional<std::string> description;
  std::optional<Icon> icon;
  std::optional<std::string> app_id;
};

enum class ShortcutOperation {
  kCreateAlways,
  kReplaceExisting,  // Keeps only the old arguments, and only when none are given.
  kUpdateExisting,   // Keeps all that is not given.
};

// Only an update can do without a target.
bool CreateOrUpdateShortcutLink(const std::filesystem::path& path,
                                const ShortcutProperties& properties, ShortcutOperation operation);

std::optional<ShortcutProperties> ResolveShortcutProperties(const std::filesystem::path& path);

}  // namespace os
