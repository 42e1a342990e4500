#include "halvek/utility/importer/importer_list.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/base/files.h"
#include "platform/base/task_runner.h"
#include "platform/base/values.h"

namespace halvek {
namespace {

constexpr size_t kMaxLocalStateSize = 16 << 20;
constexpr size_t kMaxIniSize = 1 << 20;

struct ChromeFolder {
  const char* name;
  const char* prefix;
};

// The second stands for Chrome's Canary, which Linux has as its unstable channel.
constexpr ChromeFolder kChromeFolders[] = {
    {"google-chrome", "Chrome "},
    {"google-chrome-unstable", "Chrome Canary "},
    {"chromium", "Chromium "},
};

struct ChromeProfileEntry {
  std::string id;
  std::string name;
};

// An id names a folder right inside the user data folder, and nothing else.
bool IsProfileId(const std::string& id) {
  return !id.empty() && id != "." && id != ".." && id.find('/') == std::string::npos &&
         id.find('\0') == std::string::npos;
}

std::vector<ChromeProfileEntry> ReadChromeProfileList(const std::filesystem::path& folder) {
  const std::filesystem::path local_state = folder / "Local State";
  if (!base::PathExists(local_state)) return {{"Default", "Default"}};
  const base::ReadFileResult read = base::ReadFile(local_state, kMaxLocalStateSize);
  const std::optional<base::Value> state =
      read.contents ? base::ParseJson(*read.contents) : std::nullopt;
  if (!state) return {};
  const base::Value& cache = base::At(base::At(*state, "profile"), "info_cache");
  if (!cache.is_object()) return {};
  std::vector<ChromeProfileEntry> entries;
  // The tree keeps its members in order of their names.
  for (const auto& [id, info] : cache.items()) {
    if (info.is_object())
      entries.push_back({id, base::Find<std::string>(info, "name").value_or("")});
  }
  return entries;
}

uint16_t ChromeProfileServices(const std::filesystem::path& profile) {
  uint16_t services = kNone;
  if (base::PathExists(profile / "Bookmarks")) services |= kFavorites;
  if (base::PathExists(profile / "History")) services |= kHistory;
  if (base::PathExists(profile / "Cookies") || base::PathExists(profile / "Network" / "Cookies"))
    services |= kCookies;
  if (base::PathExists(profile / "Login Data")) services |= kPasswords;
  return services;
}

// The sections of an INI file, each a map of its keys.
std::map<std::string, std::map<std::string, std::string>> ReadIni(
    const std::filesystem::path& path) {
  std::map<std::string, std::map<std::string, std::string>> sections;
  const base::ReadFileResult read = base::ReadFile(path, kMaxIniSize);
  if (!read.contents) return sections;
  std::istringstream lines(*read.contents);
  std::string line, section;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('[') && line.ends_with(']')) {
      section = line.substr(1, line.size() - 2);
    } else if (const size_t equals = line.find('='); equals != std::string::npos) {
      sections[section][line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return sections;
}

// The default profile of profiles.ini: the one that an installation names, else the one marked
// Default=1, else the only one.
std::optional<std::filesystem::path> FirefoxDefaultProfile(const std::filesystem::path& home) {
  const std::filesystem::path root = home / ".mozilla" / "firefox";
  const auto sections = ReadIni(root / "profiles.ini");
  const auto resolve = [&](const std::map<std::string, std::string>& keys,
                           const std::string& path_key) -> std::optional<std::filesystem::path> {
    const auto path = keys.find(path_key);
    if (path == keys.end() || path->second.empty()) return std::nullopt;
    const auto relative = keys.find("IsRelative");
    const bool is_relative =
        path_key == "Default" || relative == keys.end() || relative->second != "0";
    std::filesystem::path folder =
        is_relative ? root / path->second : std::filesystem::path(path->second);
    return base::DirectoryExists(folder) ? std::optional(folder) : std::nullopt;
  };
  for (const auto& [name, keys] : sections) {
    if (name.starts_with("Install")) {
      if (auto folder = resolve(keys, "Default")) return folder;
    }
  }
  std::vector<std::filesystem::path> profiles;
  for (const auto& [name, keys] : sections) {
    if (!name.starts_with("Profile")) continue;
    const auto folder = resolve(keys, "Path");
    if (!folder) continue;
    if (keys.contains("Default") && keys.at("Default") == "1") return folder;
    profiles.push_back(*folder);
  }
  if (profiles.size() == 1) return profiles[0];
  return std::nullopt;
}

}  // namespace

SourceFolders SourceFolders::ForCurrentUser() {
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  SourceFolders folders{.home = home ? home : ""};
  folders.config = config && *config ? std::filesystem::path(config) : folders.home / ".config";
  return folders;
}

std::vector<SourceProfile> DetectSourceProfiles(const SourceFolders& folders,
                                                const std::string& locale,
                                                bool include_interactive_profiles) {
  std::vector<SourceProfile> profiles;
  if (const auto firefox = FirefoxDefaultProfile(folders.home)) {
    // The version that last ran the profile; Firefox 2 and older have none of today's files.
    const auto compatibility = ReadIni(*firefox / "compatibility.ini");
    const auto section = compatibility.find("Compatibility");
    std::string version, platform_dir;
    if (section != compatibility.end()) {
      version = section->second.contains("LastVersion") ? section->second.at("LastVersion") : "";
      platform_dir =
          section->second.contains("LastPlatformDir") ? section->second.at("LastPlatformDir") : "";
    }
    if (std::atoi(version.c_str()) > 2) {
      profiles.push_back({.importer_name = "Mozilla Firefox",
                          .importer_type = ImporterType::kFirefox,
                          .source_path = *firefox,
                          .app_path = platform_dir,
                          .services_supported = kHistory | kFavorites | kCookies | kPasswords |
                                                kSearchEngines | kAutofillFormData,
                          .locale = locale});
    }
  }
  for (const auto& [name, prefix] : kChromeFolders) {
    const std::filesystem::path folder = folders.config / name;
    if (folders.config.empty() || !base::DirectoryExists(folder)) continue;
    for (const ChromeProfileEntry& entry : ReadChromeProfileList(folder)) {
      if (!IsProfileId(entry.id)) continue;
      const uint16_t services = ChromeProfileServices(folder / entry.id);
      if (!services) continue;
      profiles.push_back({.importer_name = prefix + entry.name,
                          .importer_type = ImporterType::kChrome,
                          .source_path = folder / entry.id,
                          .services_supported = services});
    }
  }
  if (include_interactive_profiles) {
    profiles.push_back({.importer_name = "Bookmarks HTML File",
                        .importer_type = ImporterType::kBookmarksFile,
                        .services_supported = kFavorites});
  }
  return profiles;
}

void ImporterList::DetectSourceProfiles(const std::string& locale,
                                        bool include_interactive_profiles,
                                        std::function<void()> done) {
  base::PostTaskAndReply(
      base::FileThread(),
      [folders = SourceFolders::ForCurrentUser(), locale, include_interactive_profiles] {
        return halvek::DetectSourceProfiles(folders, locale, include_interactive_profiles);
      },
      lifetime_.Guard([this, done = std::move(done)](std::vector<SourceProfile> profiles) {
        source_profiles_ = std::move(profiles);
        done();
      }));
}

}  // namespace halvek
