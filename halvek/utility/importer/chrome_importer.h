#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "halvek/utility/importer/chrome_cookies.h"
#include "halvek/utility/importer/importer.h"

namespace halvek {

// Imports a profile folder of the Chromium family: history, bookmarks, cookies and logins, in
// that order. An item whose file is missing ends with nothing; one whose file is there but cannot
// be read does not end, so that it does not count as imported.
class ChromeImporter final : public Importer {
 public:
  void StartImport(const SourceProfile& source_profile, uint16_t items,
                   std::shared_ptr<HalvekExternalProcessImporterBridge> bridge) override;

 private:
  bool ImportHistory();
  bool ImportBookmarks();
  bool ImportCookies();
  bool ImportPasswords();

  // Asks the keyring only once, and only when a value needs it.
  const ChromeValueDecryptor& Decryptor();

  std::filesystem::path source_path_;
  std::shared_ptr<HalvekExternalProcessImporterBridge> bridge_;
  std::optional<ChromeValueDecryptor> decryptor_;
};

}  // namespace halvek
