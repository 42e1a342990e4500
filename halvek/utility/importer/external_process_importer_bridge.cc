#include "halvek/utility/importer/external_process_importer_bridge.h"

namespace halvek {
namespace {

using namespace profile_import;

// A start message with the total, then the entries in groups.
template <typename Start, typename Group, typename Record, typename Fill>
void SendInGroups(const HalvekExternalProcessImporterBridge::Sender& send, Start start,
                  const std::vector<Record>& records, const Fill& fill) {
  start.total = records.size();
  send(std::move(start));
  for (size_t begin = 0; begin < records.size(); begin += kMaxGroupSize) {
    const size_t end = std::min(records.size(), begin + kMaxGroupSize);
    Group group;
    fill(group, std::vector<Record>(records.begin() + begin, records.begin() + end));
    send(std::move(group));
  }
}

}  // namespace

void HalvekExternalProcessImporterBridge::AddBookmarks(
    const std::vector<ImportedBookmark>& bookmarks, const std::string& first_folder_name) {
  SendInGroups<OnBookmarksImportStart, OnBookmarksImportGroup>(
      send_, {.first_folder_name = first_folder_name}, bookmarks,
      [](OnBookmarksImportGroup& group, auto part) { group.bookmarks_group = std::move(part); });
}

void HalvekExternalProcessImporterBridge::AddHomePage(const GURL& home_page) {
  send_(OnHomePageImportReady{home_page});
}

void HalvekExternalProcessImporterBridge::SetFavicons(
    const std::vector<ImportedFavicon>& favicons) {
  SendInGroups<OnFaviconsImportStart, OnFaviconsImportGroup>(
      send_, {}, favicons,
      [](OnFaviconsImportGroup& group, auto part) { group.favicons_group = std::move(part); });
}

void HalvekExternalProcessImporterBridge::SetHistoryItems(
    const std::vector<ImportedHistoryRow>& rows, int visit_source) {
  SendInGroups<OnHistoryImportStart, OnHistoryImportGroup>(
      send_, {}, rows, [visit_source](OnHistoryImportGroup& group, auto part) {
        group.history_rows_group = std::move(part);
        group.visit_source = visit_source;
      });
}

void HalvekExternalProcessImporterBridge::SetKeywords(
    const std::vector<ImportedSearchEngine>& search_engines, bool unique_on_host_and_path) {
  send_(OnKeywordsImportReady{search_engines, unique_on_host_and_path});
}

void HalvekExternalProcessImporterBridge::SetFirefoxSearchEnginesXMLData(
    const std::vector<std::string>& search_engine_data) {
  send_(OnFirefoxSearchEngineDataReceived{search_engine_data});
}

void HalvekExternalProcessImporterBridge::SetPasswordForm(const PasswordForm& form) {
  send_(OnPasswordFormImportReady{form});
}

void HalvekExternalProcessImporterBridge::SetAutofillFormData(
    const std::vector<ImportedAutofillEntry>& entries) {
  SendInGroups<OnAutofillFormDataImportStart, OnAutofillFormDataImportGroup>(
      send_, {}, entries, [](OnAutofillFormDataImportGroup& group, auto part) {
        group.autofill_form_data_entry_group = std::move(part);
      });
}

void HalvekExternalProcessImporterBridge::SendCookies(const std::vector<ImportedCookie>& cookies) {
  SendInGroups<OnCookiesImportStart, OnCookiesImportGroup>(
      send_, {}, cookies,
      [](OnCookiesImportGroup& group, auto part) { group.cookies_group = std::move(part); });
}

void HalvekExternalProcessImporterBridge::NotifyStarted() { send_(OnImportStart{}); }

void HalvekExternalProcessImporterBridge::NotifyItemStarted(ImportItem item) {
  send_(OnImportItemStart{item});
}

void HalvekExternalProcessImporterBridge::NotifyItemEnded(ImportItem item) {
  send_(OnImportItemFinished{item});
}

void HalvekExternalProcessImporterBridge::NotifyEnded() {
  send_(OnImportFinished{.success = true});
}

std::string HalvekExternalProcessImporterBridge::GetLocalizedString(int id) const {
  const auto text = localized_strings_.find(std::to_string(id));
  return text == localized_strings_.end() ? "" : text->second;
}

}  // namespace halvek
