#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "halvek/utility/importer/imported_cookie.h"
#include "halvek/utility/importer/imported_records.h"
#include "platform/base/strings.h"
#include "vexbind/dictionary.h"

// What scripts see of each imported record: plain objects, with times as whole seconds since 1970,
// also after 2038, where 32 bits no longer hold them.
namespace ostrel {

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
