#pragma once

#include <filesystem>
#include <memory>

#include "halvek/utility/importer/importer.h"

namespace halvek {

// Imports a Firefox profile folder: home page, history, bookmarks, search engines, passwords and
// form history, in that order. It starts the passwords item and leaves it open, and does not
// report the end: FirefoxImporterExtras adds what belongs to those.
class FirefoxImporter : public Importer {
 public:
  void StartImport(const SourceProfile& source_profile, uint16_t items,
                   std::shared_ptr<HalvekExternalProcessImporterBridge> bridge) override;

 protected:
  // Whether every item read so far could be read; a damaged one keeps the passwords item open.
  bool passwords_readable() const { return passwords_readable_; }

 private:
  std::filesystem::path source_path_;
  std::filesystem::path app_path_;
  std::shared_ptr<HalvekExternalProcessImporterBridge> bridge_;
  bool passwords_readable_ = true;
};

}  // namespace halvek
