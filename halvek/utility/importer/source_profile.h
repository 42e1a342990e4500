#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace halvek {

// What an import can take, one bit each.
enum ImportItem : uint16_t {
  kNone = 0,
  kHistory = 1,
  kFavorites = 2,
  kCookies = 4,
  kPasswords = 8,
  kSearchEngines = 16,
  kHomePage = 32,
  kAutofillFormData = 64,
  kAllItems = 127,
};

enum class ImporterType : int32_t {
  kUnknown = -1,
  kInternetExplorer = 0,
  kChrome = 1,
  kFirefox = 2,
  kBookmarksFile = 5,
  kEdge = 6,
};

// A profile of another browser, or a bookmarks file, that can be imported from.
struct SourceProfile {
  std::string importer_name;
  ImporterType importer_type = ImporterType::kUnknown;
  std::filesystem::path source_path;
  std::filesystem::path app_path;  // Firefox's installation.
  uint16_t services_supported = kNone;
  std::string locale;  // Firefox's.
};

}  // namespace halvek
