#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How the desktop knows, starts and lists the application: its desktop entry, the entry's autostart
// copy, the default handlers of URL schemes and the recently used files. All are the user's own
// files under the XDG folders, and each is replaced atomically.
namespace os {

// What the desktop runs: each word as it is, then the URL that it opens when `takes_url`.
struct DesktopCommand {
  std::vector<std::string> argv;
  bool takes_url = false;

  // The value of a desktop entry's "Exec": every word quoted, the URL as its field code.
  std::string ToExec() const;
  friend bool operator==(const DesktopCommand&, const DesktopCommand&) = default;
};

// Splits arguments written as a shell would read them. None when the quotes do not close.
std::optional<std::vector<std::string>> SplitArguments(std::string_view arguments);

struct DesktopAction {
  std::string name;
  DesktopCommand command;
  std::filesystem::path icon;  // None when empty.
};

// "$XDG_DATA_HOME/applications/ID.desktop", where ID is the desktop file id: one that is safe as a
// file name. The entry is read when made; nothing is written until Save.
class ApplicationEntry {
 public:
  // None when the entry exists and cannot be read, which Save would lose.
  static std::unique_ptr<ApplicationEntry> Open(const std::string& desktop_file_id);
  ~ApplicationEntry();

  static std::filesystem::path PathFor(const std::string& desktop_file_id);

  // Sets the type, name, command and window class.
  void SetMain(const std::string& name, const DesktopCommand& command);
  std::string GetExec() const;

  std::vector<std::string> GetSchemes() const;
  void SetSchemes(std::span<const std::string> schemes);

  // Replaces every action.
  void SetActions(std::span<const DesktopAction> actions);
  size_t CountActions() const;

  bool Save() const;

 private:
  class KeyFile;
  ApplicationEntry(std::string desktop_file_id, std::unique_ptr<KeyFile> file);

  const std::string desktop_file_id_;
  const std::unique_ptr<KeyFile> file_;
};

// The desktop file id, without ".desktop", that opens `scheme` by default; empty when none does.
std::string GetDefaultSchemeHandler(const std::string& scheme);
// An empty id takes the default away.
bool SetDefaultSchemeHandler(const std::string& scheme, const std::string& desktop_file_id);

// "$XDG_CONFIG_HOME/autostart/ID.desktop", which no command removes.
bool SetAutostart(const std::string& desktop_file_id, const std::string& name,
                  const std::optional<DesktopCommand>& command);
// The "Exec" of the autostart entry; none when there is none.
std::optional<std::string> GetAutostartExec(const std::string& desktop_file_id);

// In "$XDG_DATA_HOME/recently-used.xbel", under `application`.
bool AddRecentFile(const std::filesystem::path& file, const std::string& application,
                   const DesktopCommand& command);
bool RemoveRecentFiles(const std::string& application);

}  // namespace os
