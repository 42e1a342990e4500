#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halvek/browser/password_manager/password_form.h"
#include "halvek/common/importer/profile_import.h"

namespace ostrel {

namespace api {
class Importer;
}

// Where imported data goes: passwords into the password store of the default session, the rest
// as events on the importer object for the script to keep as it likes. Until that object is set,
// or once it is gone, no event is emitted. On the UI thread.
class ProfileWriter {
 public:
  void SetImporterObject(std::weak_ptr<api::Importer> importer) { importer_ = std::move(importer); }

  // Nothing to wait for: the script takes bookmarks and search engines.
  bool BookmarkModelIsLoaded() const { return true; }
  bool TemplateURLServiceIsLoaded() const { return true; }

  void WritePasswordForm(const halvek::PasswordForm& form);
  void WriteIE7Password(const halvek::profile_import::ImportedIE7Password& info) {}
  void WriteHistoryRows(const std::vector<halvek::ImportedHistoryRow>& rows, int visit_source);
  void WriteHomePage(const GURL& home_page);
  void WriteBookmarks(const std::vector<halvek::ImportedBookmark>& bookmarks,
                      const std::string& first_folder_name);
  void WriteFavicons(const std::vector<halvek::ImportedFavicon>& favicons);
  void WriteAutofillEntries(const std::vector<halvek::ImportedAutofillEntry>& entries);
  void WriteCookies(const std::vector<halvek::ImportedCookie>& cookies);

  // A Firefox that runs holds the profile to import. No dialog is shown: `app` hears
  // "show-warning-dialog", and `done` learns soon after that the import is not to go on.
  void ShowImportLockDialog(std::function<void(bool is_continue)> done);

 private:
  std::weak_ptr<api::Importer> importer_;
};

}  // namespace ostrel
