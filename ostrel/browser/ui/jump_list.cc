/*
 * Changes the application's desktop entry in a transaction. Begin opens the entry, the append
 * methods only collect actions and files in memory, and Commit saves the entry before it registers
 * the files. An open entry is what marks the transaction: without one, appending and committing
 * fail, and both Commit and Abort let go of it. An append that reports an error still keeps the
 * items it could collect, and a later Commit writes them.
 */
#include "ostrel/browser/ui/jump_list.h"

#include "platform/base/files.h"
#include "platform/base/logging.h"

namespace ostrel {
namespace {

using Result = JumpListResult;

// The first specific error wins, and a specific error replaces a generic one.
void Combine(Result& overall, Result result) {
  // A generic error, then a separator error, then another generic one leave the separator error. A
  // later success clears nothing.
  if (result != Result::kSuccess &&
      (overall == Result::kSuccess || overall == Result::kGenericError)) {
    overall = result;
  }
}

}  // namespace

JumpList::JumpList(std::string desktop_file_id, std::string application_name,
                   os::DesktopCommand launch_command)
    : desktop_file_id_(std::move(desktop_file_id)),
      application_name_(std::move(application_name)),
      launch_command_(std::move(launch_command)) {}

JumpList::~JumpList() = default;

bool JumpList::Begin(int* min_slots, std::vector<JumpListItem>* removed) {
  // Commit and Abort leave the lists filled, so they are emptied here, before anything new is
  // collected.
  actions_.clear();
  files_.clear();
  entry_ = os::ApplicationEntry::Open(desktop_file_id_);
  return entry_ != nullptr;
}

JumpListResult JumpList::AppendCategories(const std::vector<JumpListCategory>& categories) {
  if (!entry_) return Result::kGenericError;
  Result overall = Result::kSuccess;
  for (const JumpListCategory& category : categories) {
    Result result = Result::kSuccess;
    switch (category.type) {
      case JumpListCategoryType::kTasks:
      case JumpListCategoryType::kCustom:
        result = AppendCategory(category);
        break;
      case JumpListCategoryType::kRecent:
        break;  // The application's recently used files are that category already.
      case JumpListCategoryType::kFrequent:
        LOG(ERROR) << "Failed to append Frequent category to Jump List.";
        result = Result::kGenericError;
        break;
    }
    Combine(overall, result);
  }
  return overall;
}

JumpListResult JumpList::AppendCategory(const JumpListCategory& category) {
  if (!entry_) return Result::kGenericError;
  // Comes before the check for custom categories, so an empty one of these succeeds too.
  if (category.items.empty()) return Result::kSuccess;

  const bool is_tasks = category.type == JumpListCategoryType::kTasks;
  Result result = Result::kSuccess;
  // Of three tasks, one with arguments that can't be split, this ends at 2. The category then
  // reports a generic error, though the other two stay in `actions_`.
  size_t added = 0;
  for (const JumpListItem& item : category.items) {
    switch (item.type) {
      case JumpListItemType::kTask: {
        if (!is_tasks) break;  // Only the entry's actions can start a program.
        std::optional<std::vector<std::string>> argv = os::SplitArguments(item.arguments);
        if (!argv || item.path.empty()) {
          LOG(ERROR) << "Failed to append task '" << item.title << "' to Jump List.";
          break;
        }
        // The program comes first: "/usr/bin/app" with the arguments --open "a b" makes three
        // elements, the last being a b.
        argv->insert(argv->begin(), item.path);
        actions_.push_back(
            {.name = item.title, .command = {.argv = std::move(*argv)}, .icon = item.icon_path});
        ++added;
        break;
      }
      case JumpListItemType::kSeparator:
        // The desktop draws no separators between actions.
        if (is_tasks) break;
        LOG(ERROR) << "Can't append separator to Jump List category "
                   << "'" << category.name << "'. "
                   << "Separators are only allowed in the standard 'Tasks' Jump List category.";
        result = Result::kCustomCategorySeparatorError;
        break;
      case JumpListItemType::kFile:
        if (!base::PathExists(item.path)) {
          LOG(ERROR) << "Failed to append '" << item.path.native() << "' to Jump List.";
          break;
        }
        files_.push_back(item.path);
        ++added;
        break;
    }
  }
  // The files of a custom category stay in `files_` and are registered by Commit, even though the
  // category is reported as failed. A separator error found above outlasts the generic one.
  if (!is_tasks) {
    LOG(ERROR) << "Failed to append custom category "
               << "'" << category.name << "' to Jump List.";
    Combine(result, Result::kGenericError);
  }
  // A category of which nothing, or not all, was written has failed.
  if (added < category.items.size() && result == Result::kSuccess) return Result::kGenericError;
  return result;
}

bool JumpList::Commit() {
  if (!entry_) return false;
  // Moving the entry out ends the transaction whatever the outcome, so a second Commit without a
  // Begin returns false.
  const std::unique_ptr<os::ApplicationEntry> entry = std::move(entry_);
  // An entry that already has a command keeps its own.
  if (entry->GetExec().empty()) entry->SetMain(application_name_, launch_command_);
  entry->SetActions(actions_);
  // The result is true only if each step succeeds. In the loop the call stands to the left of &&,
  // so a failure doesn't keep the remaining files from being registered.
  bool committed = entry->Save();
  for (const std::filesystem::path& file : files_)
    committed = os::AddRecentFile(file, application_name_, launch_command_) && committed;
  return committed;
}

// Drops the entry without saving it; false means that no transaction was open.
bool JumpList::Abort() { return std::exchange(entry_, nullptr) != nullptr; }

// Needs no Begin, as it opens an entry of its own. Where no entry file exists there are no actions
// to take away, which counts as success. The recently used files are left alone.
bool JumpList::Delete() {
  if (!base::PathExists(os::ApplicationEntry::PathFor(desktop_file_id_))) return true;
  const std::unique_ptr<os::ApplicationEntry> entry = os::ApplicationEntry::Open(desktop_file_id_);
  if (!entry) return false;
  entry->SetActions({});
  return entry->Save();
}

}  // namespace ostrel
