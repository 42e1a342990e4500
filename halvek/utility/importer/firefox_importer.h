#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>

#include "halvek/utility/importer/importer.h"

namespace halvek {

// Imports a Firefox profile folder: home page, history, bookmarks with their icons, passwords and
// form history, in that order. An item whose file is missing ends with nothing; one whose file is
// there but cannot be read does not end. It starts the passwords item and leaves it open, and does
// not report the end: FirefoxImporterExtras adds what belongs to those.
class FirefoxImporter : public Importer {
 public:
  void StartImport(const SourceProfile& source_profile, uint16_t items,
                   std::shared_ptr<HalvekExternalProcessImporterBridge> bridge) override;

 protected:
  // Whether the saved logins could be read; if not, the passwords item is not to end.
  bool passwords_readable() const { return passwords_readable_; }

 private:
  bool ImportHomePage();
  bool ImportHistory();
  bool ImportBookmarks();
  bool ImportPasswords();
  bool ImportFormData();
  bool HasFile(std::initializer_list<const char*> names) const;

  std::filesystem::path source_path_;
  std::shared_ptr<HalvekExternalProcessImporterBridge> bridge_;
  bool passwords_readable_ = true;
};

}  // namespace halvek
