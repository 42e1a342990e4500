#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "halvek/common/importer/profile_import.h"

namespace halvek {

// What importers report, as messages to the browser. Called on the import thread; `send` carries
// each message over to the thread that owns the connection, in the order of the calls.
class HalvekExternalProcessImporterBridge {
 public:
  using Sender = std::function<void(profile_import::ProfileImportObserverMessage)>;

  HalvekExternalProcessImporterBridge(std::map<std::string, std::string> localized_strings,
                                      Sender send)
      : localized_strings_(std::move(localized_strings)), send_(std::move(send)) {}

  void AddBookmarks(const std::vector<ImportedBookmark>& bookmarks,
                    const std::string& first_folder_name);
  void AddHomePage(const GURL& home_page);
  void SetFavicons(const std::vector<ImportedFavicon>& favicons);
  void SetHistoryItems(const std::vector<ImportedHistoryRow>& rows, int visit_source);
  void SetKeywords(const std::vector<profile_import::ImportedSearchEngine>& search_engines,
                   bool unique_on_host_and_path);
  void SetFirefoxSearchEnginesXMLData(const std::vector<std::string>& search_engine_data);
  void SetPasswordForm(const PasswordForm& form);
  void SetAutofillFormData(const std::vector<ImportedAutofillEntry>& entries);
  void SendCookies(const std::vector<ImportedCookie>& cookies);

  void NotifyStarted();
  void NotifyItemStarted(ImportItem item);
  void NotifyItemEnded(ImportItem item);
  void NotifyEnded();

  // Empty for an id that the browser gave no text for.
  std::string GetLocalizedString(int id) const;

 private:
  const std::map<std::string, std::string> localized_strings_;
  const Sender send_;
};

}  // namespace halvek
