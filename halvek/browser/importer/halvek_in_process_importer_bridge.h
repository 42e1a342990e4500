#pragma once

#include <memory>
#include <string>
#include <vector>

#include "halvek/browser/password_manager/password_form.h"
#include "halvek/common/importer/profile_import.h"

namespace ostrel {
class ProfileWriter;
}

namespace halvek {

class HalvekExternalProcessImporterHost;

// Hands what the import process sent to the writer, and its progress to the host while that is
// there. On the UI thread.
class HalvekInProcessImporterBridge {
 public:
  HalvekInProcessImporterBridge(std::shared_ptr<ostrel::ProfileWriter> writer,
                                std::weak_ptr<HalvekExternalProcessImporterHost> host)
      : writer_(std::move(writer)), host_(std::move(host)) {}

  void AddBookmarks(const std::vector<ImportedBookmark>& bookmarks,
                    const std::string& first_folder_name);
  void AddHomePage(const GURL& home_page);
  void SetIE7PasswordInfo(const profile_import::ImportedIE7Password& info);
  void SetFavicons(const std::vector<ImportedFavicon>& favicons);
  void SetHistoryItems(const std::vector<ImportedHistoryRow>& rows, int visit_source);
  // Imported search engines are dropped.
  void SetKeywords(const std::vector<profile_import::ImportedSearchEngine>& search_engines,
                   bool unique_on_host_and_path) {}
  void SetFirefoxSearchEnginesXMLData(const std::vector<std::string>& search_engine_data) {}
  void SetPasswordForm(const PasswordForm& form);
  void SetAutofillFormData(const std::vector<ImportedAutofillEntry>& entries);
  void PassCookies(const std::vector<ImportedCookie>& cookies);

  void NotifyStarted();
  void NotifyItemStarted(ImportItem item);
  void NotifyItemEnded(ImportItem item);
  void NotifyEnded();

 private:
  const std::shared_ptr<ostrel::ProfileWriter> writer_;
  const std::weak_ptr<HalvekExternalProcessImporterHost> host_;
};

}  // namespace halvek
