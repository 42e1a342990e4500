#include "ostrel/browser/importer/profile_writer.h"

#include "chromium_src/chrome/browser/browser_process_impl.h"
#include "chromium_src/chrome/browser/profiles/profile_manager.h"
#include "halvek/browser/password_manager/password_store.h"
#include "ostrel/browser/api/ostrel_api_app.h"
#include "ostrel/browser/api/ostrel_api_importer.h"
#include "ostrel/browser/importer/imported_objects.h"
#include "platform/base/logging.h"
#include "platform/base/task_runner.h"

namespace ostrel {
namespace {

template <typename Object, typename Record>
std::vector<Object> Objects(const std::vector<Record>& records) {
  std::vector<Object> objects;
  objects.reserve(records.size());
  for (const Record& record : records) objects.push_back(Object{record});
  return objects;
}

}  // namespace

void ProfileWriter::WritePasswordForm(const halvek::PasswordForm& form) {
  if (form.signon_realm.empty() || !form.origin.is_valid()) {
    LOG(WARNING) << "An imported login without a site was dropped";
    return;
  }
  if (!BrowserProcessImpl::Get().profile_manager()) {
    LOG(WARNING) << "An imported login was dropped: there is no default profile";
    return;
  }
  halvek::PasswordStore::ForContext(ProfileManager::GetLastUsedProfile()).AddLogin(form);
}

void ProfileWriter::WriteHistoryRows(const std::vector<halvek::ImportedHistoryRow>& rows,
                                     int visit_source) {
  if (auto* importer = importer_.lock().get())
    importer->Emit("add-history-page", Objects<HistoryObject>(rows), visit_source);
}

void ProfileWriter::WriteHomePage(const GURL& home_page) {
  if (auto* importer = importer_.lock().get())
    importer->Emit("add-homepage", home_page.possibly_invalid_spec());
}

void ProfileWriter::WriteBookmarks(const std::vector<halvek::ImportedBookmark>& bookmarks,
                                   const std::string& first_folder_name) {
  if (bookmarks.empty()) return;
  if (auto* importer = importer_.lock().get())
    importer->Emit("add-bookmarks", Objects<BookmarkObject>(bookmarks), first_folder_name);
}

void ProfileWriter::WriteFavicons(const std::vector<halvek::ImportedFavicon>& favicons) {
  if (auto* importer = importer_.lock().get())
    importer->Emit("add-favicons", Objects<FaviconObject>(favicons));
}

void ProfileWriter::WriteAutofillEntries(
    const std::vector<halvek::ImportedAutofillEntry>& entries) {
  if (auto* importer = importer_.lock().get())
    importer->Emit("add-autofill-form-data-entries", Objects<AutofillEntryObject>(entries));
}

void ProfileWriter::WriteCookies(const std::vector<halvek::ImportedCookie>& cookies) {
  if (auto* importer = importer_.lock().get())
    importer->Emit("add-cookies", Objects<CookieObject>(cookies));
}

void ProfileWriter::ShowImportLockDialog(std::function<void(bool is_continue)> done) {
  if (api::App* const app = BrowserProcessImpl::Get().app()) app->Emit("show-warning-dialog");
  base::UiThread().PostTask([done = std::move(done)] { done(false); });
}

}  // namespace ostrel
