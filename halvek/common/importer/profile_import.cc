#include "halvek/common/importer/profile_import.h"

#include <algorithm>
#include <limits>

#include "platform/base/pickle.h"

namespace halvek::profile_import {
namespace {

constexpr char kImportValidator[] = "ProfileImport RequestValidator";
constexpr char kObserverValidator[] = "ProfileImportObserver RequestValidator";
// Lists that do not come in groups, and the folders above a bookmark, well beyond the hundred or
// so that the readers go down.
constexpr size_t kMaxListSize = 10000;
constexpr size_t kMaxPathDepth = 1000;
// The pages of one icon: a site's may serve every bookmark there is.
constexpr size_t kMaxIconPages = 1'000'000;
constexpr int32_t kFirstSourceType = -1;
constexpr int32_t kLastSourceType = 6;
// The only endpoint that a start message can name: the other end of this connection.
constexpr int32_t kObserverHandle = 0;

// Between 1601-01-01 and 1970-01-01, as the wire counts time in microseconds since 1601.
constexpr int64_t kEpochDeltaSeconds = 11644473600;
constexpr int64_t kMicroseconds = 1000000;
constexpr int64_t kMaxSeconds =
    std::numeric_limits<int64_t>::max() / kMicroseconds - kEpochDeltaSeconds;

int64_t ToWireTime(int64_t seconds) {
  if (seconds == 0) return 0;
  seconds = std::clamp(seconds, -kMaxSeconds, kMaxSeconds);
  return (seconds + kEpochDeltaSeconds) * kMicroseconds;
}

int64_t FromWireTime(int64_t time) {
  if (time == 0) return 0;
  constexpr int64_t kDelta = kEpochDeltaSeconds * kMicroseconds;
  time = std::max(time, std::numeric_limits<int64_t>::min() + kDelta);
  return (time - kDelta) / kMicroseconds;
}

// --- Writing ---

void WriteUrl(base::Pickle& pickle, const GURL& url) {
  pickle.WriteString(url.possibly_invalid_spec());
}

std::string Record(const ImportedHistoryRow& row) {
  base::Pickle pickle;
  WriteUrl(pickle, row.url);
  pickle.WriteString16(row.title)
      .WriteInt(row.visit_count)
      .WriteInt(row.typed_count)
      .WriteInt64(ToWireTime(row.last_visit))
      .WriteBool(row.hidden);
  return std::string(pickle.payload());
}

std::string Record(const ImportedBookmark& bookmark) {
  base::Pickle pickle;
  pickle.WriteBool(bookmark.in_toolbar).WriteBool(bookmark.is_folder);
  WriteUrl(pickle, bookmark.url);
  pickle.WriteUInt32(bookmark.path.size());
  for (const std::string& folder : bookmark.path) pickle.WriteString16(folder);
  pickle.WriteString16(bookmark.title).WriteInt64(ToWireTime(bookmark.creation_time));
  return std::string(pickle.payload());
}

std::string Record(const ImportedFavicon& favicon) {
  base::Pickle pickle;
  WriteUrl(pickle, favicon.favicon_url);
  pickle.WriteBytes(favicon.png_data).WriteUInt32(favicon.urls.size());
  for (const GURL& url : favicon.urls) WriteUrl(pickle, url);
  return std::string(pickle.payload());
}

std::string Record(const ImportedAutofillEntry& entry) {
  base::Pickle pickle;
  pickle.WriteString16(entry.name)
      .WriteString16(entry.value)
      .WriteInt(entry.times_used)
      .WriteInt64(ToWireTime(entry.first_used))
      .WriteInt64(ToWireTime(entry.last_used));
  return std::string(pickle.payload());
}

std::string Record(const ImportedSearchEngine& engine) {
  base::Pickle pickle;
  pickle.WriteString16(engine.url).WriteString16(engine.keyword).WriteString16(engine.display_name);
  return std::string(pickle.payload());
}

std::string Record(const ImportedCookie& cookie) {
  base::Pickle pickle;
  pickle.WriteString16(cookie.domain)
      .WriteString16(cookie.name)
      .WriteString16(cookie.value)
      .WriteString16(cookie.host)
      .WriteString16(cookie.path)
      .WriteInt64(ToWireTime(cookie.expiry))
      .WriteBool(cookie.secure)
      .WriteBool(cookie.httponly);
  return std::string(pickle.payload());
}

std::string Record(const ImportedIE7Password& password) {
  base::Pickle pickle;
  pickle.WriteString16(password.url_hash)
      .WriteBytes(password.encrypted_data)
      .WriteInt64(ToWireTime(password.date_created));
  return std::string(pickle.payload());
}

std::string Record(const SourceProfile& profile) {
  base::Pickle pickle;
  pickle.WriteString16(profile.importer_name)
      .WriteInt(static_cast<int32_t>(profile.importer_type))
      .WriteString(profile.source_path.string())
      .WriteString(profile.app_path.string())
      .WriteUInt16(profile.services_supported)
      .WriteString(profile.locale);
  return std::string(pickle.payload());
}

// A structure of its own rather than a record, but carried the same way.
std::string Record(const PasswordForm& form) {
  base::Pickle pickle;
  pickle.WriteInt(static_cast<int32_t>(form.scheme)).WriteString(form.signon_realm);
  WriteUrl(pickle, form.origin);
  WriteUrl(pickle, form.action);
  pickle.WriteString16(form.username_element)
      .WriteString16(form.username_value)
      .WriteString16(form.password_element)
      .WriteString16(form.password_value)
      .WriteBool(form.preferred)
      .WriteBool(form.blacklisted_by_user)
      .WriteInt64(form.date_created)
      .WriteInt(form.times_used);
  return std::string(pickle.payload());
}

// Required fields are preceded by whether they are there.
template <typename Record>
void WriteRequiredRecord(base::Pickle& pickle, const Record& record) {
  pickle.WriteBool(true).WriteBytes(profile_import::Record(record));
}

template <typename Record>
void WriteRequiredList(base::Pickle& pickle, const std::vector<Record>& records) {
  pickle.WriteBool(true).WriteUInt32(records.size());
  for (const Record& record : records) pickle.WriteBytes(profile_import::Record(record));
}

struct ImportWriter {
  base::Pickle& pickle;

  void operator()(const StartImport& start) {
    WriteRequiredRecord(pickle, start.source_profile);
    pickle.WriteUInt16(start.items).WriteBool(true).WriteUInt32(start.localized_strings.size());
    for (const auto& [id, text] : start.localized_strings)
      pickle.WriteString(id).WriteString16(text);
    pickle.WriteInt(kObserverHandle);
  }
  void operator()(const CancelImport&) {}
  void operator()(const ReportImportItemFinished& report) { pickle.WriteInt(report.item); }
};

struct ObserverWriter {
  base::Pickle& pickle;

  void operator()(const OnImportStart&) {}
  void operator()(const OnImportFinished& finished) {
    pickle.WriteBool(finished.success).WriteBool(true).WriteString(finished.error_msg);
  }
  void operator()(const OnImportItemStart& start) { pickle.WriteInt(start.item); }
  void operator()(const OnImportItemFinished& finished) { pickle.WriteInt(finished.item); }
  void operator()(const OnHistoryImportStart& start) { pickle.WriteUInt32(start.total); }
  void operator()(const OnHistoryImportGroup& group) {
    WriteRequiredList(pickle, group.history_rows_group);
    pickle.WriteInt(group.visit_source);
  }
  void operator()(const OnHomePageImportReady& ready) {
    pickle.WriteBool(true);
    WriteUrl(pickle, ready.home_page);
  }
  void operator()(const OnBookmarksImportStart& start) {
    pickle.WriteBool(true).WriteString16(start.first_folder_name).WriteUInt32(start.total);
  }
  void operator()(const OnBookmarksImportGroup& group) {
    WriteRequiredList(pickle, group.bookmarks_group);
  }
  void operator()(const OnFaviconsImportStart& start) { pickle.WriteUInt32(start.total); }
  void operator()(const OnFaviconsImportGroup& group) {
    WriteRequiredList(pickle, group.favicons_group);
  }
  void operator()(const OnPasswordFormImportReady& ready) {
    WriteRequiredRecord(pickle, ready.form);
  }
  void operator()(const OnKeywordsImportReady& ready) {
    WriteRequiredList(pickle, ready.search_engines);
    pickle.WriteBool(ready.unique_by_host_and_path);
  }
  void operator()(const OnFirefoxSearchEngineDataReceived& received) {
    pickle.WriteBool(true).WriteUInt32(received.search_engine_data.size());
    for (const std::string& data : received.search_engine_data) pickle.WriteString(data);
  }
  void operator()(const OnAutofillFormDataImportStart& start) { pickle.WriteUInt32(start.total); }
  void operator()(const OnAutofillFormDataImportGroup& group) {
    WriteRequiredList(pickle, group.autofill_form_data_entry_group);
  }
  void operator()(const OnCookiesImportStart& start) { pickle.WriteUInt32(start.total); }
  void operator()(const OnCookiesImportGroup& group) {
    WriteRequiredList(pickle, group.cookies_group);
  }
  void operator()(const OnIE7PasswordReceived& received) {
    WriteRequiredRecord(pickle, received.importer_password_info);
  }
};

// --- Reading ---

// A field that is missing, as opposed to one that does not parse.
struct Null {
  std::string field;
};

struct Reader {
  base::PickleIterator& fields;
  std::optional<Null> null;
  bool invalid_observer = false;

  // False once the field is absent, which is remembered; a flag that is no boolean is no null.
  bool Present(const char* field) {
    const std::optional<bool> present = fields.ReadBool();
    if (present && !*present && !null) null = Null{field};
    return present.value_or(false);
  }
};

std::optional<GURL> ReadUrl(base::PickleIterator& fields) {
  std::optional<std::string> spec = fields.ReadString();
  if (!spec) return std::nullopt;
  return GURL(*spec);
}

std::optional<ImportItem> ReadItem(base::PickleIterator& fields) {
  const std::optional<int32_t> item = fields.ReadInt();
  if (!item || *item < 0 || *item > kAllItems) return std::nullopt;
  return static_cast<ImportItem>(*item);
}

template <typename T>
bool Get(std::optional<T> value, T& into) {
  if (!value) return false;
  into = std::move(*value);
  return true;
}

bool Parse(base::PickleIterator& fields, ImportedHistoryRow& row) {
  int64_t last_visit = 0;
  if (!Get(ReadUrl(fields), row.url) || !Get(fields.ReadString16(), row.title) ||
      !Get(fields.ReadInt(), row.visit_count) || !Get(fields.ReadInt(), row.typed_count) ||
      !Get(fields.ReadInt64(), last_visit) || !Get(fields.ReadBool(), row.hidden)) {
    return false;
  }
  row.last_visit = FromWireTime(last_visit);
  return true;
}

bool Parse(base::PickleIterator& fields, ImportedBookmark& bookmark) {
  uint32_t depth = 0;
  if (!Get(fields.ReadBool(), bookmark.in_toolbar) || !Get(fields.ReadBool(), bookmark.is_folder) ||
      !Get(ReadUrl(fields), bookmark.url) || !Get(fields.ReadUInt32(), depth) ||
      depth > kMaxPathDepth) {
    return false;
  }
  for (uint32_t i = 0; i < depth; ++i) {
    if (!Get(fields.ReadString16(), bookmark.path.emplace_back())) return false;
  }
  int64_t created = 0;
  if (!Get(fields.ReadString16(), bookmark.title) || !Get(fields.ReadInt64(), created))
    return false;
  bookmark.creation_time = FromWireTime(created);
  return true;
}

bool Parse(base::PickleIterator& fields, ImportedFavicon& favicon) {
  uint32_t count = 0;
  if (!Get(ReadUrl(fields), favicon.favicon_url) || !Get(fields.ReadBytes(), favicon.png_data) ||
      !Get(fields.ReadUInt32(), count) || count > kMaxIconPages) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const std::optional<GURL> url = ReadUrl(fields);
    if (!url) return false;
    favicon.urls.insert(*url);
  }
  return true;
}

bool Parse(base::PickleIterator& fields, ImportedAutofillEntry& entry) {
  int64_t first = 0, last = 0;
  if (!Get(fields.ReadString16(), entry.name) || !Get(fields.ReadString16(), entry.value) ||
      !Get(fields.ReadInt(), entry.times_used) || !Get(fields.ReadInt64(), first) ||
      !Get(fields.ReadInt64(), last)) {
    return false;
  }
  entry.first_used = FromWireTime(first);
  entry.last_used = FromWireTime(last);
  return true;
}

bool Parse(base::PickleIterator& fields, ImportedSearchEngine& engine) {
  return Get(fields.ReadString16(), engine.url) && Get(fields.ReadString16(), engine.keyword) &&
         Get(fields.ReadString16(), engine.display_name);
}

bool Parse(base::PickleIterator& fields, ImportedCookie& cookie) {
  int64_t expiry = 0;
  if (!Get(fields.ReadString16(), cookie.domain) || !Get(fields.ReadString16(), cookie.name) ||
      !Get(fields.ReadString16(), cookie.value) || !Get(fields.ReadString16(), cookie.host) ||
      !Get(fields.ReadString16(), cookie.path) || !Get(fields.ReadInt64(), expiry) ||
      !Get(fields.ReadBool(), cookie.secure) || !Get(fields.ReadBool(), cookie.httponly)) {
    return false;
  }
  cookie.expiry = FromWireTime(expiry);
  return true;
}

bool Parse(base::PickleIterator& fields, ImportedIE7Password& password) {
  int64_t created = 0;
  if (!Get(fields.ReadString16(), password.url_hash) ||
      !Get(fields.ReadBytes(), password.encrypted_data) || !Get(fields.ReadInt64(), created)) {
    return false;
  }
  password.date_created = FromWireTime(created);
  return true;
}

bool Parse(base::PickleIterator& fields, SourceProfile& profile) {
  int32_t type = 0;
  std::string source_path, app_path;
  if (!Get(fields.ReadString16(), profile.importer_name) || !Get(fields.ReadInt(), type) ||
      type < kFirstSourceType || type > kLastSourceType || !Get(fields.ReadString(), source_path) ||
      !Get(fields.ReadString(), app_path) ||
      !Get(fields.ReadUInt16(), profile.services_supported) ||
      !Get(fields.ReadString(), profile.locale)) {
    return false;
  }
  profile.importer_type = static_cast<ImporterType>(type);
  profile.source_path = source_path;
  profile.app_path = app_path;
  return true;
}

bool Parse(base::PickleIterator& fields, PasswordForm& form) {
  int32_t scheme = 0;
  if (!Get(fields.ReadInt(), scheme) || scheme < 0 ||
      scheme > static_cast<int32_t>(PasswordForm::Scheme::kOther) ||
      !Get(fields.ReadString(), form.signon_realm) || !Get(ReadUrl(fields), form.origin) ||
      !Get(ReadUrl(fields), form.action) || !Get(fields.ReadString16(), form.username_element) ||
      !Get(fields.ReadString16(), form.username_value) ||
      !Get(fields.ReadString16(), form.password_element) ||
      !Get(fields.ReadString16(), form.password_value) || !Get(fields.ReadBool(), form.preferred) ||
      !Get(fields.ReadBool(), form.blacklisted_by_user) ||
      !Get(fields.ReadInt64(), form.date_created) || !Get(fields.ReadInt(), form.times_used)) {
    return false;
  }
  form.scheme = static_cast<PasswordForm::Scheme>(scheme);
  return true;
}

template <typename Record>
bool ParseRecord(std::string_view bytes, Record& record) {
  base::PickleIterator fields(bytes);
  return Parse(fields, record) && fields.AtEnd();
}

template <typename Record>
bool ReadRequiredRecord(Reader& reader, const char* field, Record& record) {
  if (!reader.Present(field)) return false;
  const std::optional<std::string> bytes = reader.fields.ReadBytes();
  return bytes && ParseRecord(*bytes, record);
}

template <typename Record>
bool ReadRequiredList(Reader& reader, const char* field, size_t max_size,
                      std::vector<Record>& records) {
  if (!reader.Present(field)) return false;
  const std::optional<uint32_t> count = reader.fields.ReadUInt32();
  if (!count || *count > max_size) return false;
  for (uint32_t i = 0; i < *count; ++i) {
    const std::optional<std::string> bytes = reader.fields.ReadBytes();
    if (!bytes || !ParseRecord(*bytes, records.emplace_back())) return false;
  }
  return true;
}

// How a message's fields are read, and what a fault in them is called.
template <typename Message>
struct Rule {
  const char* params;        // "ProfileImportObserver_OnImportFinished_Params"
  const char* deserializer;  // Null for a message whose fields cannot be malformed, only short.
  bool (*read)(Reader&, Message&);
};

template <typename Variant, size_t index = 0>
Variant AtIndex(size_t wanted) {
  if constexpr (index < std::variant_size_v<Variant>) {
    if (index == wanted) return Variant(std::in_place_index<index>);
    return AtIndex<Variant, index + 1>(wanted);
  }
  return Variant();
}

template <typename Variant, typename Rules>
Decoded<Variant> Decode(std::string_view payload, const char* validator, const Rules& rules) {
  Decoded<Variant> decoded{.validator = validator};
  base::PickleIterator fields(payload);
  const std::optional<uint32_t> ordinal = fields.ReadUInt32();
  if (!ordinal || *ordinal >= std::variant_size_v<Variant>) {
    decoded.error = ordinal ? "message of unknown ordinal " + std::to_string(*ordinal)
                            : std::string("message without an ordinal");
    return decoded;
  }
  Variant message = AtIndex<Variant>(*ordinal);
  const auto& rule = rules[*ordinal];
  Reader reader{fields};
  const bool read = std::visit(
      [&](auto& typed) {
        using Message = std::decay_t<decltype(typed)>;
        return std::get<Rule<Message>>(rule).read(reader, typed);
      },
      message);
  const std::string params = std::visit([](const auto& r) { return std::string(r.params); }, rule);
  const char* deserializer = std::visit([](const auto& r) { return r.deserializer; }, rule);
  if (reader.null) {
    decoded.error = "null " + reader.null->field + " field in " + params;
  } else if (reader.invalid_observer) {
    decoded.error = "invalid observer field in " + params;
  } else if (!read || !fields.AtEnd()) {
    decoded.error = deserializer ? std::string(deserializer) : "unexpected size of " + params;
  } else {
    decoded.message = std::move(message);
  }
  return decoded;
}

template <typename Variant>
struct RulesOf;

template <typename... Messages>
struct RulesOf<std::variant<Messages...>> {
  using Type = std::variant<Rule<Messages>...>;
};

using ImportRule = RulesOf<ProfileImportMessage>::Type;
using ObserverRule = RulesOf<ProfileImportObserverMessage>::Type;

const ImportRule kImportRules[] = {
    Rule<StartImport>{"ProfileImport_StartImport_Params", "ProfileImport::StartImport deserializer",
                      [](Reader& reader, StartImport& start) {
                        if (!ReadRequiredRecord(reader, "source_profile", start.source_profile) ||
                            !Get(reader.fields.ReadUInt16(), start.items) ||
                            !reader.Present("localized_strings")) {
                          return false;
                        }
                        const std::optional<uint32_t> count = reader.fields.ReadUInt32();
                        if (!count || *count > kMaxListSize) return false;
                        for (uint32_t i = 0; i < *count; ++i) {
                          std::optional<std::string> id = reader.fields.ReadString();
                          std::optional<std::string> text = reader.fields.ReadString16();
                          if (!id || !text) return false;
                          start.localized_strings[*id] = *text;
                        }
                        reader.invalid_observer = reader.fields.ReadInt() != kObserverHandle;
                        return true;
                      }},
    Rule<CancelImport>{"ProfileImport_CancelImport_Params", nullptr,
                       [](Reader&, CancelImport&) { return true; }},
    Rule<ReportImportItemFinished>{"ProfileImport_ReportImportItemFinished_Params",
                                   "ProfileImport::ReportImportItemFinished deserializer",
                                   [](Reader& reader, ReportImportItemFinished& report) {
                                     return Get(ReadItem(reader.fields), report.item);
                                   }},
};

template <typename Message>
Rule<Message> TotalRule(const char* params) {
  return {params, nullptr, [](Reader& reader, Message& start) {
            return Get(reader.fields.ReadUInt32(), start.total);
          }};
}

const ObserverRule kObserverRules[] = {
    Rule<OnImportStart>{"ProfileImportObserver_OnImportStart_Params", nullptr,
                        [](Reader&, OnImportStart&) { return true; }},
    Rule<OnImportFinished>{"ProfileImportObserver_OnImportFinished_Params",
                           "ProfileImportObserver::OnImportFinished deserializer",
                           [](Reader& reader, OnImportFinished& finished) {
                             return Get(reader.fields.ReadBool(), finished.success) &&
                                    reader.Present("error_msg") &&
                                    Get(reader.fields.ReadString(), finished.error_msg);
                           }},
    Rule<OnImportItemStart>{"ProfileImportObserver_OnImportItemStart_Params",
                            "ProfileImportObserver::OnImportItemStart deserializer",
                            [](Reader& reader, OnImportItemStart& start) {
                              return Get(ReadItem(reader.fields), start.item);
                            }},
    Rule<OnImportItemFinished>{"ProfileImportObserver_OnImportItemFinished_Params",
                               "ProfileImportObserver::OnImportItemFinished deserializer",
                               [](Reader& reader, OnImportItemFinished& finished) {
                                 return Get(ReadItem(reader.fields), finished.item);
                               }},
    TotalRule<OnHistoryImportStart>("ProfileImportObserver_OnHistoryImportStart_Params"),
    Rule<OnHistoryImportGroup>{"ProfileImportObserver_OnHistoryImportGroup_Params",
                               "ProfileImportObserver::OnHistoryImportGroup deserializer",
                               [](Reader& reader, OnHistoryImportGroup& group) {
                                 return ReadRequiredList(reader, "history_rows_group",
                                                         kMaxGroupSize, group.history_rows_group) &&
                                        Get(reader.fields.ReadInt(), group.visit_source);
                               }},
    Rule<OnHomePageImportReady>{"ProfileImportObserver_OnHomePageImportReady_Params",
                                "ProfileImportObserver::OnHomePageImportReady deserializer",
                                [](Reader& reader, OnHomePageImportReady& ready) {
                                  return reader.Present("home_page") &&
                                         Get(ReadUrl(reader.fields), ready.home_page) &&
                                         ready.home_page.is_valid();
                                }},
    Rule<OnBookmarksImportStart>{"ProfileImportObserver_OnBookmarksImportStart_Params",
                                 "ProfileImportObserver::OnBookmarksImportStart deserializer",
                                 [](Reader& reader, OnBookmarksImportStart& start) {
                                   return reader.Present("first_folder_name") &&
                                          Get(reader.fields.ReadString16(),
                                              start.first_folder_name) &&
                                          Get(reader.fields.ReadUInt32(), start.total);
                                 }},
    Rule<OnBookmarksImportGroup>{"ProfileImportObserver_OnBookmarksImportGroup_Params",
                                 "ProfileImportObserver::OnBookmarksImportGroup deserializer",
                                 [](Reader& reader, OnBookmarksImportGroup& group) {
                                   return ReadRequiredList(reader, "bookmarks_group", kMaxGroupSize,
                                                           group.bookmarks_group);
                                 }},
    TotalRule<OnFaviconsImportStart>("ProfileImportObserver_OnFaviconsImportStart_Params"),
    Rule<OnFaviconsImportGroup>{"ProfileImportObserver_OnFaviconsImportGroup_Params",
                                "ProfileImportObserver::OnFaviconsImportGroup deserializer",
                                [](Reader& reader, OnFaviconsImportGroup& group) {
                                  return ReadRequiredList(reader, "favicons_group", kMaxGroupSize,
                                                          group.favicons_group);
                                }},
    Rule<OnPasswordFormImportReady>{"ProfileImportObserver_OnPasswordFormImportReady_Params",
                                    "ProfileImportObserver::OnPasswordFormImportReady deserializer",
                                    [](Reader& reader, OnPasswordFormImportReady& ready) {
                                      return ReadRequiredRecord(reader, "form", ready.form);
                                    }},
    Rule<OnKeywordsImportReady>{
        "ProfileImportObserver_OnKeywordsImportReady_Params",
        "ProfileImportObserver::OnKeywordsImportReady deserializer",
        [](Reader& reader, OnKeywordsImportReady& ready) {
          return ReadRequiredList(reader, "search_engines", kMaxListSize, ready.search_engines) &&
                 Get(reader.fields.ReadBool(), ready.unique_by_host_and_path);
        }},
    Rule<OnFirefoxSearchEngineDataReceived>{
        "ProfileImportObserver_OnFirefoxSearchEngineDataReceived_Params",
        "ProfileImportObserver::OnFirefoxSearchEngineDataReceived deserializer",
        [](Reader& reader, OnFirefoxSearchEngineDataReceived& received) {
          if (!reader.Present("search_engine_data")) return false;
          const std::optional<uint32_t> count = reader.fields.ReadUInt32();
          if (!count || *count > kMaxListSize) return false;
          for (uint32_t i = 0; i < *count; ++i) {
            if (!Get(reader.fields.ReadString(), received.search_engine_data.emplace_back()))
              return false;
          }
          return true;
        }},
    TotalRule<OnAutofillFormDataImportStart>(
        "ProfileImportObserver_OnAutofillFormDataImportStart_Params"),
    Rule<OnAutofillFormDataImportGroup>{
        "ProfileImportObserver_OnAutofillFormDataImportGroup_Params",
        "ProfileImportObserver::OnAutofillFormDataImportGroup deserializer",
        [](Reader& reader, OnAutofillFormDataImportGroup& group) {
          return ReadRequiredList(reader, "autofill_form_data_entry_group", kMaxGroupSize,
                                  group.autofill_form_data_entry_group);
        }},
    TotalRule<OnCookiesImportStart>("ProfileImportObserver_OnCookiesImportStart_Params"),
    Rule<OnCookiesImportGroup>{"ProfileImportObserver_OnCookiesImportGroup_Params",
                               "ProfileImportObserver::OnCookiesImportGroup deserializer",
                               [](Reader& reader, OnCookiesImportGroup& group) {
                                 return ReadRequiredList(reader, "cookies_group", kMaxGroupSize,
                                                         group.cookies_group);
                               }},
    Rule<OnIE7PasswordReceived>{"ProfileImportObserver_OnIE7PasswordReceived_Params",
                                "ProfileImportObserver::OnIE7PasswordReceived deserializer",
                                [](Reader& reader, OnIE7PasswordReceived& received) {
                                  return ReadRequiredRecord(reader, "importer_password_info",
                                                            received.importer_password_info);
                                }},
};

}  // namespace

std::string Encode(const ProfileImportMessage& message) {
  base::Pickle pickle;
  pickle.WriteUInt32(message.index());
  std::visit(ImportWriter{pickle}, message);
  return pickle.data();
}

std::string Encode(const ProfileImportObserverMessage& message) {
  base::Pickle pickle;
  pickle.WriteUInt32(message.index());
  std::visit(ObserverWriter{pickle}, message);
  return pickle.data();
}

Decoded<ProfileImportMessage> DecodeProfileImportMessage(std::string_view payload) {
  return Decode<ProfileImportMessage>(payload, kImportValidator, kImportRules);
}

Decoded<ProfileImportObserverMessage> DecodeProfileImportObserverMessage(std::string_view payload) {
  return Decode<ProfileImportObserverMessage>(payload, kObserverValidator, kObserverRules);
}

}  // namespace halvek::profile_import
