#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "halvek/browser/password_manager/password_form.h"
#include "halvek/utility/importer/imported_cookie.h"
#include "halvek/utility/importer/imported_records.h"
#include "halvek/utility/importer/source_profile.h"

// The messages between the browser and the import process, both ways, each a pickle that starts
// with its ordinal. Both ends encode and decode them here. A message that does not decode names
// its fault; the receiver then closes the connection.
namespace halvek::profile_import {

// Lists travel as a start message with the total and groups of at most this many.
constexpr size_t kMaxGroupSize = 100;
// A frame larger than this is refused before it is read.
constexpr size_t kMaxFrameSize = 64 << 20;

// An IE7 password record, which no source here has; it is part of the interface all the same.
struct ImportedIE7Password {
  std::string url_hash;
  std::string encrypted_data;
  int64_t date_created = 0;
};

struct ImportedSearchEngine {
  std::string url;
  std::string keyword;
  std::string display_name;
};

// Browser to import process, by ordinal.
struct StartImport {
  SourceProfile source_profile;
  uint16_t items = kNone;
  // Texts by the decimal form of their ids.
  std::map<std::string, std::string> localized_strings;
};
struct CancelImport {};
struct ReportImportItemFinished {
  ImportItem item = kNone;
};
using ProfileImportMessage = std::variant<StartImport, CancelImport, ReportImportItemFinished>;

// Import process to browser, by ordinal.
struct OnImportStart {};
struct OnImportFinished {
  bool success = false;
  std::string error_msg;
};
struct OnImportItemStart {
  ImportItem item = kNone;
};
struct OnImportItemFinished {
  ImportItem item = kNone;
};
struct OnHistoryImportStart {
  uint32_t total = 0;
};
struct OnHistoryImportGroup {
  std::vector<ImportedHistoryRow> history_rows_group;
  int32_t visit_source = 0;
};
struct OnHomePageImportReady {
  GURL home_page;
};
struct OnBookmarksImportStart {
  std::string first_folder_name;
  uint32_t total = 0;
};
struct OnBookmarksImportGroup {
  std::vector<ImportedBookmark> bookmarks_group;
};
struct OnFaviconsImportStart {
  uint32_t total = 0;
};
struct OnFaviconsImportGroup {
  std::vector<ImportedFavicon> favicons_group;
};
struct OnPasswordFormImportReady {
  PasswordForm form;
};
struct OnKeywordsImportReady {
  std::vector<ImportedSearchEngine> search_engines;
  bool unique_by_host_and_path = false;
};
struct OnFirefoxSearchEngineDataReceived {
  std::vector<std::string> search_engine_data;
};
struct OnAutofillFormDataImportStart {
  uint32_t total = 0;
};
struct OnAutofillFormDataImportGroup {
  std::vector<ImportedAutofillEntry> autofill_form_data_entry_group;
};
struct OnCookiesImportStart {
  uint32_t total = 0;
};
struct OnCookiesImportGroup {
  std::vector<ImportedCookie> cookies_group;
};
struct OnIE7PasswordReceived {
  ImportedIE7Password importer_password_info;
};
using ProfileImportObserverMessage = std::variant<
    OnImportStart, OnImportFinished, OnImportItemStart, OnImportItemFinished, OnHistoryImportStart,
    OnHistoryImportGroup, OnHomePageImportReady, OnBookmarksImportStart, OnBookmarksImportGroup,
    OnFaviconsImportStart, OnFaviconsImportGroup, OnPasswordFormImportReady, OnKeywordsImportReady,
    OnFirefoxSearchEngineDataReceived, OnAutofillFormDataImportStart, OnAutofillFormDataImportGroup,
    OnCookiesImportStart, OnCookiesImportGroup, OnIE7PasswordReceived>;

// A message, or why it was rejected: the validator's name and the fault.
template <typename Message>
struct Decoded {
  std::optional<Message> message;
  std::string validator;
  std::string error;
};

// A whole frame: the pickle's length, then its payload.
std::string Encode(const ProfileImportMessage& message);
std::string Encode(const ProfileImportObserverMessage& message);

// Takes a frame's payload.
Decoded<ProfileImportMessage> DecodeProfileImportMessage(std::string_view payload);
Decoded<ProfileImportObserverMessage> DecodeProfileImportObserverMessage(std::string_view payload);

}  // namespace halvek::profile_import
