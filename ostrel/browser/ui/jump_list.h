#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/application_entry.h"

namespace ostrel {

enum class JumpListItemType { kTask, kSeparator, kFile };

struct JumpListItem {
  JumpListItemType type = JumpListItemType::kTask;
  std::filesystem::path path;  // The program of a task, or the file.
  std::string arguments;       // A task's, as a shell would read them.
  std::string title;
  std::string description;
  std::filesystem::path icon_path;
  int icon_index = 0;
};

enum class JumpListCategoryType { kCustom, kFrequent, kRecent, kTasks };

struct JumpListCategory {
  JumpListCategoryType type = JumpListCategoryType::kTasks;
  std::string name;
  std::vector<JumpListItem> items;
};

enum class JumpListResult {
  kSuccess,
  kArgumentError,
  kGenericError,
  kCustomCategorySeparatorError,
  kMissingFileTypeRegistrationError,
  kCustomCategoryAccessDeniedError,
};

// The menu that the desktop shows for the application's entry: tasks become the entry's actions,
// files its recently used files, which are also its "recent" category. The desktop has no custom or
// frequent categories. One object serves one transaction: Begin, append, then Commit or Abort.
// Commit replaces every action.
class JumpList {
 public:
  // `launch_command` is what the recently used files are opened with.
  JumpList(std::string desktop_file_id, std::string application_name,
           os::DesktopCommand launch_command);
  ~JumpList();

  // The desktop reports neither a number of slots nor what the user removed: the two stay as
  // they are.
  bool Begin(int* min_slots = nullptr, std::vector<JumpListItem>* removed = nullptr);
  JumpListResult AppendCategories(const std::vector<JumpListCategory>& categories);
  JumpListResult AppendCategory(const JumpListCategory& category);
  bool Commit();
  bool Abort();
  // Takes every action away.
  bool Delete();

 private:
  const std::string desktop_file_id_;
  const std::string application_name_;
  const os::DesktopCommand launch_command_;
  std::unique_ptr<os::ApplicationEntry> entry_;  // While a transaction lasts.
  std::vector<os::DesktopAction> actions_;
  std::vector<std::filesystem::path> files_;
};

}  // namespace ostrel
