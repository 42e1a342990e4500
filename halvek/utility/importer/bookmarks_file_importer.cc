#include "halvek/utility/importer/bookmarks_file_importer.h"

#include "halvek/utility/importer/bookmark_html_reader.h"
#include "halvek/utility/importer/external_process_importer_bridge.h"
#include "platform/base/files.h"

namespace halvek {
namespace {

constexpr size_t kMaxFileSize = 64 << 20;
constexpr char kFirstFolderName[] = "Imported";

}  // namespace

void BookmarksFileImporter::StartImport(
    const SourceProfile& source_profile, uint16_t items,
    std::shared_ptr<HalvekExternalProcessImporterBridge> bridge) {
  bridge->NotifyStarted();
  if ((items & kFavorites) && !cancelled()) {
    bridge->NotifyItemStarted(kFavorites);
    const base::ReadFileResult read = base::ReadFile(source_profile.source_path, kMaxFileSize);
    std::vector<ImportedFavicon> favicons;
    const auto bookmarks =
        read.contents ? ParseBookmarksHtml(*read.contents, &favicons) : std::nullopt;
    if (bookmarks && !cancelled()) {
      if (!bookmarks->empty()) bridge->AddBookmarks(*bookmarks, kFirstFolderName);
      if (!favicons.empty()) bridge->SetFavicons(favicons);
      bridge->NotifyItemEnded(kFavorites);
    }
  }
  bridge->NotifyEnded();
}

}  // namespace halvek
