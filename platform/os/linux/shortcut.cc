#include "platform/os/shortcut.h"

#include <glib.h>

#include <QByteArray>
#include <memory>

#include "platform/base/files.h"
#include "platform/base/strings.h"

namespace os {
namespace {

constexpr char kIconIndexKey[] = "X-Icon-Index";
constexpr char kAppIdKey[] = "StartupWMClass";
constexpr size_t kMaxEntrySize = 1 << 20;

// The main group of a desktop entry. Other groups, keys and comments are carried along.
class DesktopEntry {
 public:
  bool Load(const std::filesystem::path& path) {
    const auto flags = GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
    const std::optional<std::string> text = base::ReadFile(path, kMaxEntrySize).contents;
    return text &&
           g_key_file_load_from_data(file_.get(), text->data(), text->size(), flags, nullptr);
  }

  bool Save(const std::filesystem::path& path) const {
    const String text(g_key_file_to_data(file_.get(), nullptr, nullptr));
    // Desktops start only entries that are executable.
    return g_file_set_contents_full(path.c_str(), text.get(), -1, G_FILE_SET_CONTENTS_CONSISTENT,
                                    0755, nullptr);
  }

  std::optional<std::string> Get(const char* key) const {
    const String value(g_key_file_get_string(file_.get(), G_KEY_FILE_DESKTOP_GROUP, key, nullptr));
    return value ? std::optional<std::string>(value.get()) : std::nullopt;
  }

  // Without a value, nothing changes.
  void Set(const char* key, const std::optional<std::string>& value) {
    if (value) g_key_file_set_string(file_.get(), G_KEY_FILE_DESKTOP_GROUP, key, value->c_str());
  }

 private:
  using String = std::unique_ptr<char, decltype([](char* text) { g_free(text); })>;

  const std::unique_ptr<GKeyFile, void (*)(GKeyFile*)> file_{g_key_file_new(), g_key_file_unref};
};

// The value of the key "Exec". A percent sign would start a field code there unless it is doubled.
struct Command {
  static Command Parse(std::string_view exec) {
    Command command;
    bool quoted = false;
    size_t at = 0;
    for (; at < exec.size() && (quoted || exec[at] != ' '); ++at) {
      if (exec[at] == '"') {
        quoted = !quoted;
        continue;
      }
      const bool escapes = exec[at] == '\\' || exec.substr(at).starts_with("%%");
      if (escapes && at + 1 < exec.size()) ++at;
      command.program += exec[at];
    }
    command.arguments = base::TrimWhitespace(exec.substr(at));
    return command;
  }

  std::string ToExec() const {
    std::string exec = "\"";
    for (const char character : program) {
      if (character == '%') exec += '%';
      if (std::string_view("\"`$\\").find(character) != std::string_view::npos) exec += '\\';
      exec += character;
    }
    return exec + (arguments.empty() ? "\"" : "\" " + arguments);
  }

  std::string program;
  std::string arguments;  // As written in the entry.
};

std::string ReplaceAll(const std::string& text, const char* from, const char* to) {
  return QByteArray::fromStdString(text).replace(from, to).toStdString();
}

}  // namespace

bool CreateOrUpdateShortcutLink(const std::filesystem::path& path,
                                const ShortcutProperties& properties, ShortcutOperation operation) {
  DesktopEntry old_entry;
  Command command;
  if (operation != ShortcutOperation::kCreateAlways) {
    if (!old_entry.Load(path) || !old_entry.Get("Exec")) return false;
    command = Command::Parse(*old_entry.Get("Exec"));
  }
  const bool updates = operation == ShortcutOperation::kUpdateExisting;
  if (!updates && !properties.target) return false;
  if (properties.target) command.program = *properties.target;
  if (properties.arguments) command.arguments = ReplaceAll(*properties.arguments, "%", "%%");

  DesktopEntry new_entry;
  new_entry.Set("Type", "Application");
  new_entry.Set("Name", path.stem());
  DesktopEntry& entry = updates ? old_entry : new_entry;
  entry.Set("Exec", command.ToExec());
  entry.Set("Path", properties.working_dir);
  entry.Set("Comment", properties.description);
  entry.Set(kAppIdKey, properties.app_id);
  if (properties.icon) {
    entry.Set("Icon", properties.icon->path);
    entry.Set(kIconIndexKey, std::to_string(properties.icon->index));
  }
  return entry.Save(path);
}

std::optional<ShortcutProperties> ResolveShortcutProperties(const std::filesystem::path& path) {
  DesktopEntry entry;
  if (!entry.Load(path) || !entry.Get("Exec")) return std::nullopt;

  const Command command = Command::Parse(*entry.Get("Exec"));
  ShortcutProperties properties{.target = command.program,
                                .working_dir = entry.Get("Path"),
                                .arguments = ReplaceAll(command.arguments, "%%", "%"),
                                .description = entry.Get("Comment"),
                                .app_id = entry.Get(kAppIdKey)};
  if (const auto icon = entry.Get("Icon")) {
    const std::string index = entry.Get(kIconIndexKey).value_or("");
    properties.icon = {*icon, base::ParseInteger<int>(index).value_or(0)};
  }
  return properties;
}

}  // namespace os
