#include "ostrel/browser/importer/profile_writer.h"

#include <algorithm>

#include "chromium_src/chrome/browser/browser_process_impl.h"
#include "chromium_src/chrome/browser/profiles/profile_manager.h"
#include "halvek/browser/password_manager/password_store.h"
#include "ostrel/browser/api/ostrel_api_app.h"
#include "ostrel/browser/api/ostrel_api_importer.h"
#include "platform/base/logging.h"
#include "platform/base/strings.h"
#include "platform/base/task_runner.h"
#include "vexbind/dictionary.h"

namespace ostrel {
namespace {

// What scripts see of each record. Times are whole seconds since 1970, also after 2038.
struct HistoryObject {
  const halvek::ImportedHistoryRow& row;
};
struct BookmarkObject {
  const halvek::ImportedBookmark& bookmark;
};
struct FaviconObject {
  const halvek::ImportedFavicon& favicon;
};
struct AutofillEntryObject {
  const halvek::ImportedAutofillEntry& entry;
};
struct CookieObject {
  const halvek::ImportedCookie& cookie;
};

template <typename Object, typename Record>
std::vector<Object> Objects(const std::vector<Record>& records) {
  std::vector<Object> objects;
  objects.reserve(records.size());
  for (const Record& record : records) objects.push_back(Object{record});
  return objects;
}

}  // namespace
}  // namespace ostrel

namespace vexbind {

template <>
struct Converter<ostrel::HistoryObject> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const ostrel::HistoryObject& object) {
    return Dictionary::CreateEmpty(isolate)
        .Set("title", object.row.title)
        .Set("url", object.row.url.possibly_invalid_spec())
        .Set("visit_count", object.row.visit_count)
        .Set("last_visit", object.row.last_visit)
        .GetHandle();
  }
};

template <>
struct Converter<ostrel::BookmarkObject> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const ostrel::BookmarkObject& object) {
    const halvek::ImportedBookmark& bookmark = object.bookmark;
    return Dictionary::CreateEmpty(isolate)
        .Set("in_toolbar", bookmark.in_toolbar)
        .Set("is_folder", bookmark.is_folder)
        .Set("url", bookmark.is_folder ? "" : bookmark.url.possibly_invalid_spec())
        .Set("title", bookmark.title)
        .Set("creation_time", bookmark.creation_time)
        .Set("path", bookmark.path)
        .GetHandle();
  }
};

template <>
struct Converter<ostrel::FaviconObject> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const ostrel::FaviconObject& object) {
    std::vector<std::string> urls;
    for (const GURL& url : object.favicon.urls) urls.push_back(url.possibly_invalid_spec());
    std::sort(urls.begin(), urls.end());
    return Dictionary::CreateEmpty(isolate)
        .Set("favicon_url", object.favicon.favicon_url.possibly_invalid_spec())
        .Set("png_data", "data:image/png;base64," + base::Base64Encode(object.favicon.png_data))
        .Set("urls", urls)
        .GetHandle();
  }
};

template <>
struct Converter<ostrel::AutofillEntryObject> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate,
                                   const ostrel::AutofillEntryObject& object) {
    return Dictionary::CreateEmpty(isolate)
        .Set("name", object.entry.name)
        .Set("value", object.entry.value)
        .GetHandle();
  }
};

template <>
struct Converter<ostrel::CookieObject> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const ostrel::CookieObject& object) {
    const halvek::ImportedCookie& cookie = object.cookie;
    // An httponly cookie is kept for plain http, where a script could not have set it; the path
    // is not part of the address.
    return Dictionary::CreateEmpty(isolate)
        .Set("url", (cookie.httponly ? "http://" : "https://") + cookie.host)
        .Set("domain", cookie.domain)
        .Set("name", cookie.name)
        .Set("value", cookie.value)
        .Set("path", cookie.path)
        .Set("expiry_date", cookie.expiry)
        .Set("secure", cookie.secure)
        .Set("httponly", cookie.httponly)
        .GetHandle();
  }
};

}  // namespace vexbind

namespace ostrel {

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
