#include "platform/os/application_entry.h"

#include <gio/gio.h>
#include <glib.h>

#include <algorithm>

#include "platform/base/files.h"

namespace os {
namespace {

constexpr size_t kMaxFileSize = 4 << 20;
constexpr char kMimeAppsGroup[] = "Default Applications";
constexpr char kAddedGroup[] = "Added Associations";
constexpr char kActionGroupPrefix[] = "Desktop Action ";
constexpr char kSchemeTypePrefix[] = "x-scheme-handler/";

template <typename T>
using GOwned = std::unique_ptr<T, decltype([](T* value) { g_free(value); })>;
using GStrv = std::unique_ptr<char*, decltype([](char** values) { g_strfreev(values); })>;

std::filesystem::path UserDataFolder() { return g_get_user_data_dir(); }
std::filesystem::path UserConfigFolder() { return g_get_user_config_dir(); }

std::string DesktopFileName(const std::string& desktop_file_id) {
  return desktop_file_id + ".desktop";
}

// Loads a file that may be missing. False when it is there and cannot be read.
bool LoadKeyFile(GKeyFile* file, const std::filesystem::path& path) {
  if (!base::PathExists(path)) return true;
  const std::optional<std::string> text = base::ReadFile(path, kMaxFileSize).contents;
  const auto flags = GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
  return text && g_key_file_load_from_data(file, text->data(), text->size(), flags, nullptr);
}

bool SaveText(const std::filesystem::path& path, std::string_view text) {
  return base::CreatePrivateDirectory(path.parent_path()) && base::WriteFileAtomically(path, text);
}

bool SaveKeyFile(GKeyFile* file, const std::filesystem::path& path) {
  const GOwned<char> text(g_key_file_to_data(file, nullptr, nullptr));
  return text && SaveText(path, text.get());
}

using KeyFilePtr =
    std::unique_ptr<GKeyFile, decltype([](GKeyFile* file) { g_key_file_unref(file); })>;

std::vector<std::string> GetList(GKeyFile* file, const char* group, const char* key) {
  std::vector<std::string> values;
  const GStrv list(g_key_file_get_string_list(file, group, key, nullptr, nullptr));
  for (char** at = list.get(); at && *at; ++at) values.emplace_back(*at);
  return values;
}

void SetList(GKeyFile* file, const char* group, const char* key,
             std::span<const std::string> values) {
  if (values.empty()) {
    g_key_file_remove_key(file, group, key, nullptr);
    return;
  }
  std::vector<const char*> pointers;
  for (const std::string& value : values) pointers.push_back(value.c_str());
  g_key_file_set_string_list(file, group, key, pointers.data(), pointers.size());
}

void SetMainGroup(GKeyFile* file, const std::string& desktop_file_id, const std::string& name,
                  const DesktopCommand& command) {
  const char* const group = G_KEY_FILE_DESKTOP_GROUP;
  g_key_file_set_string(file, group, G_KEY_FILE_DESKTOP_KEY_TYPE, "Application");
  g_key_file_set_string(file, group, G_KEY_FILE_DESKTOP_KEY_NAME, name.c_str());
  g_key_file_set_string(file, group, G_KEY_FILE_DESKTOP_KEY_EXEC, command.ToExec().c_str());
  g_key_file_set_string(file, group, G_KEY_FILE_DESKTOP_KEY_STARTUP_WM_CLASS,
                        desktop_file_id.c_str());
}

std::filesystem::path AutostartPath(const std::string& desktop_file_id) {
  return UserConfigFolder() / "autostart" / DesktopFileName(desktop_file_id);
}

std::filesystem::path MimeAppsPath() { return UserConfigFolder() / "mimeapps.list"; }

std::filesystem::path RecentFilesPath() { return UserDataFolder() / "recently-used.xbel"; }

using BookmarkFilePtr =
    std::unique_ptr<GBookmarkFile,
                    decltype([](GBookmarkFile* file) { g_bookmark_file_free(file); })>;

// None when the list is there and cannot be read.
BookmarkFilePtr LoadRecentFiles() {
  BookmarkFilePtr bookmarks(g_bookmark_file_new());
  const std::filesystem::path path = RecentFilesPath();
  if (!base::PathExists(path)) return bookmarks;
  const std::optional<std::string> text = base::ReadFile(path, kMaxFileSize).contents;
  if (!text ||
      !g_bookmark_file_load_from_data(bookmarks.get(), text->data(), text->size(), nullptr))
    return nullptr;
  return bookmarks;
}

bool SaveRecentFiles(GBookmarkFile* bookmarks) {
  gsize size = 0;
  const GOwned<char> text(g_bookmark_file_to_data(bookmarks, &size, nullptr));
  return text && SaveText(RecentFilesPath(), std::string_view(text.get(), size));
}

}  // namespace

std::string DesktopCommand::ToExec() const {
  std::string exec;
  for (const std::string& word : argv) {
    if (!exec.empty()) exec += ' ';
    exec += '"';
    for (const char c : word) {
      if (c == '%') exec += '%';
      if (std::string_view("\"`$\\").find(c) != std::string_view::npos) exec += '\\';
      exec += c;
    }
    exec += '"';
  }
  return takes_url ? exec + " %u" : exec;
}

std::optional<std::vector<std::string>> SplitArguments(std::string_view arguments) {
  const std::string text(arguments);
  if (text.find_first_not_of(" \t\n") == std::string::npos) return std::vector<std::string>();
  char** words = nullptr;
  if (!g_shell_parse_argv(text.c_str(), nullptr, &words, nullptr)) return std::nullopt;
  const GStrv owned(words);
  std::vector<std::string> split;
  for (char** at = words; *at; ++at) split.emplace_back(*at);
  return split;
}

class ApplicationEntry::KeyFile {
 public:
  GKeyFile* get() const { return file_.get(); }

 private:
  const KeyFilePtr file_{g_key_file_new()};
};

ApplicationEntry::ApplicationEntry(std::string desktop_file_id, std::unique_ptr<KeyFile> file)
    : desktop_file_id_(std::move(desktop_file_id)), file_(std::move(file)) {}

ApplicationEntry::~ApplicationEntry() = default;

std::unique_ptr<ApplicationEntry> ApplicationEntry::Open(const std::string& desktop_file_id) {
  auto file = std::make_unique<KeyFile>();
  if (!LoadKeyFile(file->get(), PathFor(desktop_file_id))) return nullptr;
  return std::unique_ptr<ApplicationEntry>(new ApplicationEntry(desktop_file_id, std::move(file)));
}

std::filesystem::path ApplicationEntry::PathFor(const std::string& desktop_file_id) {
  return UserDataFolder() / "applications" / DesktopFileName(desktop_file_id);
}

void ApplicationEntry::SetMain(const std::string& name, const DesktopCommand& command) {
  SetMainGroup(file_->get(), desktop_file_id_, name, command);
}

std::string ApplicationEntry::GetExec() const {
  const GOwned<char> exec(g_key_file_get_string(file_->get(), G_KEY_FILE_DESKTOP_GROUP,
                                                G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr));
  return exec ? exec.get() : "";
}

std::vector<std::string> ApplicationEntry::GetSchemes() const {
  std::vector<std::string> schemes;
  for (const std::string& type :
       GetList(file_->get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_MIME_TYPE)) {
    if (type.starts_with(kSchemeTypePrefix))
      schemes.push_back(type.substr(std::string_view(kSchemeTypePrefix).size()));
  }
  return schemes;
}

void ApplicationEntry::SetSchemes(std::span<const std::string> schemes) {
  std::vector<std::string> types;
  for (const std::string& type :
       GetList(file_->get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_MIME_TYPE)) {
    if (!type.starts_with(kSchemeTypePrefix)) types.push_back(type);
  }
  for (const std::string& scheme : schemes) types.push_back(kSchemeTypePrefix + scheme);
  SetList(file_->get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_MIME_TYPE, types);
}

void ApplicationEntry::SetActions(std::span<const DesktopAction> actions) {
  GKeyFile* const file = file_->get();
  for (const std::string& id : GetList(file, G_KEY_FILE_DESKTOP_GROUP, "Actions"))
    g_key_file_remove_group(file, (kActionGroupPrefix + id).c_str(), nullptr);

  std::vector<std::string> ids;
  for (const DesktopAction& action : actions) {
    ids.push_back("task-" + std::to_string(ids.size()));
    const std::string group = kActionGroupPrefix + ids.back();
    g_key_file_set_string(file, group.c_str(), G_KEY_FILE_DESKTOP_KEY_NAME, action.name.c_str());
    g_key_file_set_string(file, group.c_str(), G_KEY_FILE_DESKTOP_KEY_EXEC,
                          action.command.ToExec().c_str());
    if (!action.icon.empty())
      g_key_file_set_string(file, group.c_str(), G_KEY_FILE_DESKTOP_KEY_ICON, action.icon.c_str());
  }
  SetList(file, G_KEY_FILE_DESKTOP_GROUP, "Actions", ids);
}

size_t ApplicationEntry::CountActions() const {
  return GetList(file_->get(), G_KEY_FILE_DESKTOP_GROUP, "Actions").size();
}

bool ApplicationEntry::Save() const { return SaveKeyFile(file_->get(), PathFor(desktop_file_id_)); }

std::string GetDefaultSchemeHandler(const std::string& scheme) {
  const KeyFilePtr file(g_key_file_new());
  if (!LoadKeyFile(file.get(), MimeAppsPath())) return "";
  const std::vector<std::string> handlers =
      GetList(file.get(), kMimeAppsGroup, (kSchemeTypePrefix + scheme).c_str());
  if (handlers.empty() || !handlers.front().ends_with(".desktop")) return "";
  return handlers.front().substr(0, handlers.front().size() - 8);
}

bool SetDefaultSchemeHandler(const std::string& scheme, const std::string& desktop_file_id) {
  const KeyFilePtr file(g_key_file_new());
  if (!LoadKeyFile(file.get(), MimeAppsPath())) return false;
  const std::string type = kSchemeTypePrefix + scheme;
  const std::string name = DesktopFileName(desktop_file_id);
  std::vector<std::string> added = GetList(file.get(), kAddedGroup, type.c_str());
  if (desktop_file_id.empty()) {
    g_key_file_remove_key(file.get(), kMimeAppsGroup, type.c_str(), nullptr);
  } else {
    g_key_file_set_string(file.get(), kMimeAppsGroup, type.c_str(), name.c_str());
    if (std::ranges::find(added, name) == added.end()) added.insert(added.begin(), name);
    SetList(file.get(), kAddedGroup, type.c_str(), added);
  }
  return SaveKeyFile(file.get(), MimeAppsPath());
}

bool SetAutostart(const std::string& desktop_file_id, const std::string& name,
                  const std::optional<DesktopCommand>& command) {
  const std::filesystem::path path = AutostartPath(desktop_file_id);
  if (!command) {
    std::error_code error;
    std::filesystem::remove(path, error);
    return !error;
  }
  const KeyFilePtr file(g_key_file_new());
  SetMainGroup(file.get(), desktop_file_id, name, *command);
  g_key_file_set_boolean(file.get(), G_KEY_FILE_DESKTOP_GROUP, "X-GNOME-Autostart-enabled", true);
  return SaveKeyFile(file.get(), path);
}

std::optional<std::string> GetAutostartExec(const std::string& desktop_file_id) {
  const std::filesystem::path path = AutostartPath(desktop_file_id);
  const KeyFilePtr file(g_key_file_new());
  if (!base::PathExists(path) || !LoadKeyFile(file.get(), path)) return std::nullopt;
  const GOwned<char> exec(g_key_file_get_string(file.get(), G_KEY_FILE_DESKTOP_GROUP,
                                                G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr));
  return exec ? std::optional<std::string>(exec.get()) : std::nullopt;
}

bool AddRecentFile(const std::filesystem::path& file, const std::string& application,
                   const DesktopCommand& command) {
  const GOwned<char> uri(g_filename_to_uri(file.c_str(), nullptr, nullptr));
  const BookmarkFilePtr bookmarks = LoadRecentFiles();
  if (!uri || !bookmarks) return false;
  const GOwned<char> type(g_content_type_guess(file.c_str(), nullptr, 0, nullptr));
  const GOwned<char> mime_type(type ? g_content_type_get_mime_type(type.get()) : nullptr);
  g_bookmark_file_set_mime_type(bookmarks.get(), uri.get(),
                                mime_type ? mime_type.get() : "application/octet-stream");
  g_bookmark_file_add_application(bookmarks.get(), uri.get(), application.c_str(),
                                  command.ToExec().c_str());
  return SaveRecentFiles(bookmarks.get());
}

bool RemoveRecentFiles(const std::string& application) {
  const BookmarkFilePtr bookmarks = LoadRecentFiles();
  if (!bookmarks) return false;
  bool changed = false;
  const GStrv uris(g_bookmark_file_get_uris(bookmarks.get(), nullptr));
  for (char** uri = uris.get(); uri && *uri; ++uri) {
    if (!g_bookmark_file_has_application(bookmarks.get(), *uri, application.c_str(), nullptr))
      continue;
    changed = true;
    g_bookmark_file_remove_application(bookmarks.get(), *uri, application.c_str(), nullptr);
    const GStrv left(g_bookmark_file_get_applications(bookmarks.get(), *uri, nullptr, nullptr));
    if (!left || !*left) g_bookmark_file_remove_item(bookmarks.get(), *uri, nullptr);
  }
  return !changed || SaveRecentFiles(bookmarks.get());
}

}  // namespace os
