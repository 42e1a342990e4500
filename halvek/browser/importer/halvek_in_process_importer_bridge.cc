#include "halvek/browser/importer/halvek_in_process_importer_bridge.h"

#include "halvek/browser/importer/halvek_external_process_importer_host.h"
#include "ostrel/browser/importer/profile_writer.h"

namespace halvek {
namespace {

// From the numbers that importers send to those of the browser's history.
int VisitSourceOf(int imported) {
  switch (imported) {
    case 0:
      return 1;
    case 1:
      return 3;
    case 2:
      return 4;
    case 3:
      return 5;
    default:
      return 0;
  }
}

}  // namespace

void HalvekInProcessImporterBridge::AddBookmarks(const std::vector<ImportedBookmark>& bookmarks,
                                                 const std::string& first_folder_name) {
  writer_->WriteBookmarks(bookmarks, first_folder_name);
}

void HalvekInProcessImporterBridge::AddHomePage(const GURL& home_page) {
  writer_->WriteHomePage(home_page);
}

void HalvekInProcessImporterBridge::SetIE7PasswordInfo(
    const profile_import::ImportedIE7Password& info) {
  writer_->WriteIE7Password(info);
}

void HalvekInProcessImporterBridge::SetFavicons(const std::vector<ImportedFavicon>& favicons) {
  writer_->WriteFavicons(favicons);
}

void HalvekInProcessImporterBridge::SetHistoryItems(const std::vector<ImportedHistoryRow>& rows,
                                                    int visit_source) {
  writer_->WriteHistoryRows(rows, VisitSourceOf(visit_source));
}

void HalvekInProcessImporterBridge::SetPasswordForm(const PasswordForm& form) {
  writer_->WritePasswordForm(form);
}

void HalvekInProcessImporterBridge::SetAutofillFormData(
    const std::vector<ImportedAutofillEntry>& entries) {
  std::vector<ImportedAutofillEntry> kept;
  for (const ImportedAutofillEntry& entry : entries) {
    if (!entry.name.empty() && !entry.value.empty()) kept.push_back(entry);
  }
  writer_->WriteAutofillEntries(kept);
}

void HalvekInProcessImporterBridge::PassCookies(const std::vector<ImportedCookie>& cookies) {
  writer_->WriteCookies(cookies);
}

void HalvekInProcessImporterBridge::NotifyStarted() {
  if (auto* host = host_.lock().get()) host->NotifyImportStarted();
}

void HalvekInProcessImporterBridge::NotifyItemStarted(ImportItem item) {
  if (auto* host = host_.lock().get()) host->NotifyImportItemStarted(item);
}

void HalvekInProcessImporterBridge::NotifyItemEnded(ImportItem item) {
  if (auto* host = host_.lock().get()) host->NotifyImportItemEnded(item);
}

void HalvekInProcessImporterBridge::NotifyEnded() {
  if (auto* host = host_.lock().get()) host->NotifyImportEnded();
}

}  // namespace halvek
