#pragma once

#include <filesystem>
#include <memory>

#include "halvek/utility/importer/firefox_importer.h"

namespace halvek {

// The Firefox importer, with cookies and the sites never to save passwords for, which end the
// passwords item, and the report of the end.
class FirefoxImporterExtras final : public FirefoxImporter {
 public:
  void StartImport(const SourceProfile& source_profile, uint16_t items,
                   std::shared_ptr<HalvekExternalProcessImporterBridge> bridge) override;

 private:
  bool ImportCookies();
  bool ImportNeverSaveSites();

  std::filesystem::path profile_path_;
  std::shared_ptr<HalvekExternalProcessImporterBridge> bridge_;
};

}  // namespace halvek
