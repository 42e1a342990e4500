/*
 * Carries out the desktop's side of Browser: start at login, recent files, URL schemes and the
 * actions of the application's entry. What it registers is filed under the desktop file id or the
 * name, with a command from GetLaunchCommand or GetProtocolLaunchPath. The login and scheme
 * queries build that command again and compare its text with what the desktop holds. So a change
 * in how commands are built makes earlier registrations look like somebody else's.
 */
#include <algorithm>

#include "ostrel/browser/browser.h"
#include "ostrel/browser/ui/jump_list.h"
#include "platform/base/command_line.h"
#include "platform/base/files.h"
#include "platform/base/path_service.h"

namespace ostrel {
namespace {

// A scheme of another form could name another type in the desktop's lists.
bool IsValidScheme(std::string_view scheme) {
  const auto is_lower = [](char c) { return c >= 'a' && c <= 'z'; };
  // "web+app" passes; "Web", "1a" and "a/b" do not. The test for empty must come first, as front()
  // needs a character.
  return !scheme.empty() && is_lower(scheme.front()) && std::ranges::all_of(scheme, [&](char c) {
    return is_lower(c) || (c >= '0' && c <= '9') || c == '+' || c == '.' || c == '-';
  });
}

std::filesystem::path Absolute(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // Without an absolute form, the path is used as it was given.
  return error ? path : absolute;
}

}  // namespace

os::DesktopCommand Browser::GetLaunchCommand(bool takes_url) const {
  os::DesktopCommand command{.argv = {base::ExecutablePath()}, .takes_url = takes_url};
  const std::filesystem::path root =
      base::CommandLine::ForCurrentProcess().GetSwitchValue("source-root");
  // The desktop may start the command in another directory. With "app" given in /srv, the switch
  // becomes "--source-root=/srv/app".
  if (!root.empty()) command.argv.push_back("--source-root=" + Absolute(root).native());
  return command;
}

os::DesktopCommand Browser::GetProtocolLaunchPath(const ProtocolClientArgs& args) const {
  // Only a script that gives neither part gets the launch command with its source root.
  if (!args.executable && !args.arguments) return GetLaunchCommand(/*takes_url=*/true);
  os::DesktopCommand command{.takes_url = true};
  // An empty path counts as naming no executable, so this one is used.
  const bool names_one = args.executable && !args.executable->empty();
  command.argv.push_back(names_one ? Absolute(*args.executable) : base::ExecutablePath());
  if (args.arguments)
    command.argv.insert(command.argv.end(), args.arguments->begin(), args.arguments->end());
  return command;
}

void Browser::AddRecentDocument(const std::filesystem::path& path) {
  const std::filesystem::path file = Absolute(path);
  if (base::PathExists(file)) os::AddRecentFile(file, GetName(), GetLaunchCommand(true));
}

void Browser::ClearRecentDocuments() { os::RemoveRecentFiles(GetName()); }

LoginItemSettings Browser::GetLoginItemSettings() const {
  const std::optional<std::string> exec = os::GetAutostartExec(GetDesktopFileId());
  // True only if the stored command is the one built now; with no autostart entry the optional is
  // empty and the comparison false. The other fields stay false.
  return {.open_at_login = exec == GetLaunchCommand(/*takes_url=*/false).ToExec()};
}

void Browser::SetLoginItemSettings(const LoginItemSettings& settings) {
  os::SetAutostart(GetDesktopFileId(), GetName(),
                   settings.open_at_login ? std::optional(GetLaunchCommand(false)) : std::nullopt);
}

bool Browser::IsDefaultProtocolClient(const std::string& scheme,
                                      const ProtocolClientArgs& args) const {
  // Three things must agree: the desktop's default for the scheme, the schemes that the entry
  // lists, and the entry's command.
  if (!IsValidScheme(scheme) || os::GetDefaultSchemeHandler(scheme) != GetDesktopFileId())
    return false;
  const std::unique_ptr<os::ApplicationEntry> entry =
      os::ApplicationEntry::Open(GetDesktopFileId());
  return entry && std::ranges::count(entry->GetSchemes(), scheme) &&
         entry->GetExec() == GetProtocolLaunchPath(args).ToExec();
}

// The entry has one command for all its schemes: the latest registration's.
bool Browser::SetAsDefaultProtocolClient(const std::string& scheme,
                                         const ProtocolClientArgs& args) {
  if (!IsValidScheme(scheme)) return false;
  const std::unique_ptr<os::ApplicationEntry> entry =
      os::ApplicationEntry::Open(GetDesktopFileId());
  if (!entry) return false;
  entry->SetMain(GetName(), GetProtocolLaunchPath(args));
  std::vector<std::string> schemes = entry->GetSchemes();
  // Registering a scheme twice lists it once.
  if (!std::ranges::count(schemes, scheme)) schemes.push_back(scheme);
  entry->SetSchemes(schemes);
  // The entry is saved first, so the desktop is not pointed to one that lacks the scheme. If
  // saving fails, the default stays as it was.
  return entry->Save() && os::SetDefaultSchemeHandler(scheme, GetDesktopFileId());
}

bool Browser::RemoveAsDefaultProtocolClient(const std::string& scheme,
                                            const ProtocolClientArgs& args) {
  if (!IsValidScheme(scheme)) return false;
  const std::unique_ptr<os::ApplicationEntry> entry =
      os::ApplicationEntry::Open(GetDesktopFileId());
  // Without an entry the list is empty, so the erase below finds nothing and the null entry is not
  // read.
  std::vector<std::string> schemes = entry ? entry->GetSchemes() : std::vector<std::string>();
  // Nothing of ours to remove, or a registration with another command.
  if (!std::erase(schemes, scheme) || entry->GetExec() != GetProtocolLaunchPath(args).ToExec())
    return true;
  // The other schemes keep their registration: "a" taken from "a" and "b" leaves "b" with the same
  // command.
  entry->SetSchemes(schemes);
  if (!entry->Save()) return false;
  // The default is cleared only while it names this application; another's is left alone, and that
  // counts as success.
  return os::GetDefaultSchemeHandler(scheme) != GetDesktopFileId() ||
         os::SetDefaultSchemeHandler(scheme, "");
}

bool Browser::SetUserTasks(const std::vector<UserTask>& tasks) {
  JumpList jump_list(GetDesktopFileId(), GetName(), GetLaunchCommand(true));
  if (!jump_list.Begin()) return false;
  JumpListCategory category{.type = JumpListCategoryType::kTasks};
  for (const UserTask& task : tasks) {
    category.items.push_back({.type = JumpListItemType::kTask,
                              .path = task.program,
                              .arguments = task.arguments,
                              .title = task.title,
                              .description = task.description,
                              .icon_path = task.icon_path,
                              .icon_index = task.icon_index});
  }
  // Kept in a variable so that Commit runs even when the category was not taken; with the operands
  // of && swapped, it would be skipped.
  const bool appended = jump_list.AppendCategory(category) == JumpListResult::kSuccess;
  return jump_list.Commit() && appended;
}

}  // namespace ostrel
