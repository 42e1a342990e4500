#include "halvek/utility/importer/firefox_importer.h"

#include "halvek/utility/importer/external_process_importer_bridge.h"
#include "halvek/utility/importer/firefox_profile.h"
#include "platform/base/files.h"

namespace halvek {
namespace {

constexpr char kBookmarksFolderName[] = "Imported from Firefox";
// How the browser side names the visits of Firefox.
constexpr int kFirefoxVisitSource = 1;

}  // namespace

bool FirefoxImporter::HasFile(std::initializer_list<const char*> names) const {
  for (const char* name : names) {
    if (base::PathExists(source_path_ / name)) return true;
  }
  return false;
}

void FirefoxImporter::StartImport(const SourceProfile& source_profile, uint16_t items,
                                  std::shared_ptr<HalvekExternalProcessImporterBridge> bridge) {
  bridge_ = std::move(bridge);
  source_path_ = source_profile.source_path;
  bridge_->NotifyStarted();
  // Search engines (16) are not read: the browser keeps none that are imported.
  for (const auto& [item, import] :
       {std::pair(kHomePage, &FirefoxImporter::ImportHomePage),
        std::pair(kHistory, &FirefoxImporter::ImportHistory),
        std::pair(kFavorites, &FirefoxImporter::ImportBookmarks),
        std::pair(kPasswords, &FirefoxImporter::ImportPasswords),
        std::pair(kAutofillFormData, &FirefoxImporter::ImportFormData)}) {
    if (!(items & item) || cancelled()) continue;
    bridge_->NotifyItemStarted(item);
    // The passwords stay open for the sites never to save.
    if (item == kPasswords) {
      passwords_readable_ = ImportPasswords();
      continue;
    }
    if ((this->*import)()) bridge_->NotifyItemEnded(item);
  }
}

// A profile without a home page of the web is no damaged one.
bool FirefoxImporter::ImportHomePage() {
  const std::optional<GURL> home_page = ReadFirefoxHomePage(source_path_);
  if (home_page && !cancelled()) bridge_->AddHomePage(*home_page);
  return true;
}

bool FirefoxImporter::ImportHistory() {
  if (!HasFile({"places.sqlite"})) return true;
  const auto rows = ReadFirefoxHistory(source_path_);
  if (!rows) return false;
  if (!rows->empty() && !cancelled()) bridge_->SetHistoryItems(*rows, kFirefoxVisitSource);
  return true;
}

bool FirefoxImporter::ImportBookmarks() {
  if (!HasFile({"places.sqlite"})) return true;
  const auto bookmarks = ReadFirefoxBookmarks(source_path_);
  if (!bookmarks) return false;
  if (cancelled()) return true;
  if (!bookmarks->bookmarks.empty())
    bridge_->AddBookmarks(bookmarks->bookmarks, kBookmarksFolderName);
  if (!bookmarks->favicons.empty()) bridge_->SetFavicons(bookmarks->favicons);
  return true;
}

bool FirefoxImporter::ImportPasswords() {
  if (!HasFile({"logins.json", "signons.sqlite"})) return true;
  const auto forms = ReadFirefoxLogins(source_path_);
  if (!forms) return false;
  for (const PasswordForm& form : *forms) {
    if (cancelled()) break;
    bridge_->SetPasswordForm(form);
  }
  return true;
}

bool FirefoxImporter::ImportFormData() {
  if (!HasFile({"formhistory.sqlite"})) return true;
  const auto entries = ReadFirefoxFormHistory(source_path_);
  if (!entries) return false;
  if (!entries->empty() && !cancelled()) bridge_->SetAutofillFormData(*entries);
  return true;
}

}  // namespace halvek
