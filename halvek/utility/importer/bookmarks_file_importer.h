#pragma once

#include "halvek/utility/importer/importer.h"

namespace halvek {

// Imports the bookmarks of a file that a browser exported, with the icons of its links. A file that
// is missing, too large or of another kind imports nothing, and its item does not end.
class BookmarksFileImporter final : public Importer {
 public:
  void StartImport(const SourceProfile& source_profile, uint16_t items,
                   std::shared_ptr<HalvekExternalProcessImporterBridge> bridge) override;
};

}  // namespace halvek
