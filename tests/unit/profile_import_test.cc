#include "halvek/common/importer/profile_import.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "halvek/utility/halvek_profile_import_handler.h"
#include "ostrel/browser/importer/imported_objects.h"
#include "platform/base/files.h"
#include "platform/base/pickle.h"
#include "script_test.h"

namespace halvek::profile_import {
namespace {

std::string_view PayloadOf(const std::string& frame) { return std::string_view(frame).substr(4); }

TEST(PickleTest, ReadsWhatWasWrittenAndNothingPastTheEnd) {
  base::Pickle pickle;
  pickle.WriteBool(true).WriteUInt16(65535).WriteInt(-7).WriteInt64(-(int64_t{1} << 40));
  pickle.WriteString("abc").WriteString16("Grüße 𝄞").WriteBytes(std::string("\0\1", 2));
  EXPECT_EQ(pickle.data().size() % 4, 0u);

  auto fields = base::PickleIterator::FromPickle(pickle.data());
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->ReadBool(), true);
  EXPECT_EQ(fields->ReadUInt16(), 65535);
  EXPECT_EQ(fields->ReadInt(), -7);
  EXPECT_EQ(fields->ReadInt64(), -(int64_t{1} << 40));
  EXPECT_EQ(fields->ReadString(), "abc");
  EXPECT_EQ(fields->ReadString16(), "Grüße 𝄞");
  EXPECT_EQ(fields->ReadBytes(), std::string("\0\1", 2));
  EXPECT_TRUE(fields->AtEnd());
  EXPECT_FALSE(fields->ReadInt());
  EXPECT_FALSE(fields->AtEnd());

  // A length beyond the data, a negative one, a pickle whose length is wrong.
  for (const int32_t length : {9, -1, INT32_MAX}) {
    const std::string data = base::Pickle().WriteInt(length).WriteInt(0).data();
    base::PickleIterator bad(PayloadOf(data));
    EXPECT_FALSE(bad.ReadString()) << length;
    EXPECT_FALSE(bad.ReadInt()) << "stays failed";
    base::PickleIterator wide(PayloadOf(data));
    EXPECT_FALSE(wide.ReadString16()) << length;
  }
  EXPECT_FALSE(base::PickleIterator::FromPickle(std::string(3, '\0')));
  EXPECT_FALSE(base::PickleIterator::FromPickle(pickle.data() + "1234"));
  const std::string two = base::Pickle().WriteInt(2).data();
  base::PickleIterator flag(PayloadOf(two));
  EXPECT_FALSE(flag.ReadBool());
}

ImportedCookie Cookie(int i) {
  return {.domain = ".a.test",
          .name = "c" + std::to_string(i),
          .value = "v",
          .host = "*.a.test",
          .path = "/",
          .expiry = 4102444800,
          .secure = true};
}

TEST(ProfileImportTest, EveryMessageComesThroughAsItWasSent) {
  const ImportedBookmark bookmark{.in_toolbar = true,
                                  .url = GURL("http://link.test/"),
                                  .path = {"B", "F"},
                                  .title = "link",
                                  .creation_time = 1700000000};
  PasswordForm form{.signon_realm = "https://a.test/",
                    .origin = GURL("https://a.test/login"),
                    .username_value = "ann",
                    .password_value = "pw",
                    .blacklisted_by_user = true};
  const ProfileImportObserverMessage messages[] = {
      OnImportStart{},
      OnImportFinished{false, "Importer could not be created."},
      OnImportItemStart{kPasswords},
      OnImportItemFinished{kAllItems},
      OnHistoryImportStart{3},
      OnHistoryImportGroup{{{.url = GURL("http://h.test/"), .title = "T", .last_visit = 1}}, 4},
      OnHomePageImportReady{GURL("https://home.test/")},
      OnBookmarksImportStart{"Imported", 1},
      OnBookmarksImportGroup{{bookmark}},
      OnFaviconsImportStart{1},
      OnFaviconsImportGroup{{{.png_data = "\x89PNG", .urls = {GURL("http://b.test/")}}}},
      OnPasswordFormImportReady{form},
      OnKeywordsImportReady{{{"http://s.test/?q={searchTerms}", "s", "S"}}, true},
      OnFirefoxSearchEngineDataReceived{{"<xml/>"}},
      OnAutofillFormDataImportStart{1},
      OnAutofillFormDataImportGroup{{{.name = "n", .value = "v", .last_used = -5}}},
      OnCookiesImportStart{250},
      OnCookiesImportGroup{{Cookie(0), Cookie(1)}},
      OnIE7PasswordReceived{{"hash", std::string("\0x", 2), 7}},
  };
  for (size_t ordinal = 0; ordinal < std::size(messages); ++ordinal) {
    const std::string frame = Encode(messages[ordinal]);
    const auto decoded = DecodeProfileImportObserverMessage(PayloadOf(frame));
    ASSERT_TRUE(decoded.message) << ordinal << ": " << decoded.error;
    EXPECT_EQ(decoded.message->index(), ordinal);
    EXPECT_EQ(Encode(*decoded.message), frame) << ordinal;
  }
  const auto group = DecodeProfileImportObserverMessage(PayloadOf(Encode(messages[17])));
  const ImportedCookie& cookie = std::get<OnCookiesImportGroup>(*group.message).cookies_group[1];
  EXPECT_EQ(cookie.name, "c1");
  EXPECT_EQ(cookie.expiry, 4102444800);
  EXPECT_TRUE(cookie.secure && !cookie.httponly);
  const auto bookmarks = DecodeProfileImportObserverMessage(PayloadOf(Encode(messages[8])));
  EXPECT_EQ(std::get<OnBookmarksImportGroup>(*bookmarks.message).bookmarks_group[0].path,
            bookmark.path);

  const StartImport start{.source_profile = {.importer_name = "Chromium Default",
                                             .importer_type = ImporterType::kChrome,
                                             .source_path = "/home/u/.config/chromium/Default",
                                             .services_supported = kCookies | kHistory},
                          .items = kCookies,
                          .localized_strings = {{"167", "Imported"}}};
  for (const ProfileImportMessage& message :
       {ProfileImportMessage(start), ProfileImportMessage(CancelImport{}),
        ProfileImportMessage(ReportImportItemFinished{kHistory})}) {
    const std::string frame = Encode(message);
    const auto decoded = DecodeProfileImportMessage(PayloadOf(frame));
    ASSERT_TRUE(decoded.message) << decoded.error;
    EXPECT_EQ(Encode(*decoded.message), frame);
  }
}

// A message whose fields end where a missing one stands.
std::string Missing(uint32_t ordinal, const std::function<void(base::Pickle&)>& before = {}) {
  base::Pickle pickle;
  pickle.WriteUInt32(ordinal);
  if (before) before(pickle);
  pickle.WriteBool(false);
  return std::string(pickle.payload());
}

TEST(ProfileImportTest, RejectsMissingFieldsAndRangesWithTheirTexts) {
  const auto source = [](int32_t type) {
    base::Pickle record;
    record.WriteString16("x").WriteInt(type).WriteString("/p").WriteString("").WriteUInt16(2);
    record.WriteString("");
    return std::string(record.payload());
  };
  const auto start = [&](int32_t type, bool with_observer, int32_t observer = 0) {
    base::Pickle pickle;
    pickle.WriteUInt32(0).WriteBool(true).WriteBytes(source(type)).WriteUInt16(2);
    pickle.WriteBool(true).WriteUInt32(0);
    if (with_observer) pickle.WriteInt(observer);
    return std::string(pickle.payload());
  };
  const auto item = [](uint32_t ordinal, int32_t value) {
    return std::string(base::Pickle().WriteUInt32(ordinal).WriteInt(value).payload());
  };
  const auto with_bool = [](base::Pickle& pickle) { pickle.WriteBool(true); };

  const std::pair<std::string, const char*> observer_cases[] = {
      {Missing(1, with_bool),
       "null error_msg field in ProfileImportObserver_OnImportFinished_Params"},
      {Missing(5),
       "null history_rows_group field in ProfileImportObserver_OnHistoryImportGroup_Params"},
      {Missing(6), "null home_page field in ProfileImportObserver_OnHomePageImportReady_Params"},
      {Missing(7),
       "null first_folder_name field in ProfileImportObserver_OnBookmarksImportStart_Params"},
      {Missing(8),
       "null bookmarks_group field in ProfileImportObserver_OnBookmarksImportGroup_Params"},
      {Missing(10),
       "null favicons_group field in ProfileImportObserver_OnFaviconsImportGroup_Params"},
      {Missing(11), "null form field in ProfileImportObserver_OnPasswordFormImportReady_Params"},
      {Missing(12),
       "null search_engines field in ProfileImportObserver_OnKeywordsImportReady_Params"},
      {Missing(13),
       "null search_engine_data field in "
       "ProfileImportObserver_OnFirefoxSearchEngineDataReceived_Params"},
      {Missing(15),
       "null autofill_form_data_entry_group field in "
       "ProfileImportObserver_OnAutofillFormDataImportGroup_Params"},
      {Missing(17),
       "null cookies_group field in ProfileImportObserver_OnCookiesImportGroup_Params"},
      {Missing(18),
       "null importer_password_info field in ProfileImportObserver_OnIE7PasswordReceived_Params"},
      {item(2, 128), "ProfileImportObserver::OnImportItemStart deserializer"},
      {item(3, -1), "ProfileImportObserver::OnImportItemFinished deserializer"},
      {std::string(base::Pickle().WriteUInt32(1).WriteInt(2).payload()),
       "ProfileImportObserver::OnImportFinished deserializer"},
      {std::string(base::Pickle().WriteUInt32(6).WriteBool(true).WriteString("no url").payload()),
       "ProfileImportObserver::OnHomePageImportReady deserializer"},
      {std::string(
           base::Pickle().WriteUInt32(17).WriteBool(true).WriteUInt32(1).WriteBytes("").payload()),
       "ProfileImportObserver::OnCookiesImportGroup deserializer"},
      {item(0, 0), "unexpected size of ProfileImportObserver_OnImportStart_Params"},
      {std::string(base::Pickle().WriteUInt32(16).payload()),
       "unexpected size of ProfileImportObserver_OnCookiesImportStart_Params"},
      {item(19, 0), "message of unknown ordinal 19"},
      {"", "message without an ordinal"},
  };
  for (const auto& [payload, text] : observer_cases) {
    const auto decoded = DecodeProfileImportObserverMessage(payload);
    EXPECT_FALSE(decoded.message) << text;
    EXPECT_EQ(decoded.error, text);
    EXPECT_EQ(decoded.validator, "ProfileImportObserver RequestValidator");
  }

  // Bookmarks as deep as the readers go come through; a path beyond any is refused.
  for (const auto& [depth, decodes] : {std::pair(101, true), std::pair(1001, false)}) {
    ImportedBookmark deep{.path = std::vector<std::string>(depth, "F")};
    EXPECT_EQ(!!DecodeProfileImportObserverMessage(
                    PayloadOf(Encode(OnBookmarksImportGroup{{std::move(deep)}})))
                    .message,
              decodes)
        << depth;
  }

  // Groups hold at most a hundred.
  std::vector<ImportedCookie> cookies(kMaxGroupSize + 1, Cookie(0));
  EXPECT_FALSE(
      DecodeProfileImportObserverMessage(PayloadOf(Encode(OnCookiesImportGroup{cookies}))).message);
  cookies.pop_back();
  EXPECT_TRUE(
      DecodeProfileImportObserverMessage(PayloadOf(Encode(OnCookiesImportGroup{cookies}))).message);

  const std::pair<std::string, const char*> import_cases[] = {
      {Missing(0), "null source_profile field in ProfileImport_StartImport_Params"},
      {start(7, true), "ProfileImport::StartImport deserializer"},
      {start(-2, true), "ProfileImport::StartImport deserializer"},
      {start(2, false), "invalid observer field in ProfileImport_StartImport_Params"},
      {start(2, true, 1), "invalid observer field in ProfileImport_StartImport_Params"},
      {item(2, 128), "ProfileImport::ReportImportItemFinished deserializer"},
      {item(3, 0), "message of unknown ordinal 3"},
  };
  for (const auto& [payload, text] : import_cases) {
    const auto decoded = DecodeProfileImportMessage(payload);
    EXPECT_FALSE(decoded.message) << text;
    EXPECT_EQ(decoded.error, text);
    EXPECT_EQ(decoded.validator, "ProfileImport RequestValidator");
  }
  base::Pickle no_strings;
  no_strings.WriteUInt32(0).WriteBool(true).WriteBytes(source(2)).WriteUInt16(2).WriteBool(false);
  EXPECT_EQ(DecodeProfileImportMessage(no_strings.payload()).error,
            "null localized_strings field in ProfileImport_StartImport_Params");
  // Types 3 and 4 name no importer, but are no fault of the message.
  for (const int32_t type : {-1, 3, 4, 6})
    EXPECT_TRUE(DecodeProfileImportMessage(start(type, true)).message) << type;
}

TEST(ProfileImportTest, ListsTravelInGroupsOfAHundred) {
  for (const auto& [count, groups] : std::initializer_list<std::pair<size_t, std::vector<size_t>>>{
           {250, {100, 100, 50}}, {100, {100}}, {101, {100, 1}}, {0, {}}}) {
    std::vector<ProfileImportObserverMessage> sent;
    HalvekExternalProcessImporterBridge bridge(
        {}, [&](ProfileImportObserverMessage message) { sent.push_back(std::move(message)); });
    std::vector<ImportedCookie> cookies;
    for (size_t i = 0; i < count; ++i) cookies.push_back(Cookie(i));
    bridge.SendCookies(cookies);

    ASSERT_EQ(sent.size(), groups.size() + 1) << count;
    EXPECT_EQ(std::get<OnCookiesImportStart>(sent[0]).total, count);
    std::vector<std::string> names;
    for (size_t i = 0; i < groups.size(); ++i) {
      const auto& group = std::get<OnCookiesImportGroup>(sent[i + 1]).cookies_group;
      EXPECT_EQ(group.size(), groups[i]);
      for (const ImportedCookie& cookie : group) names.push_back(cookie.name);
    }
    ASSERT_EQ(names.size(), count);
    if (count) {
      EXPECT_EQ(names.back(), "c" + std::to_string(count - 1));
    }
  }
}

// Runs what the handler posts at once, on the calling thread, as the main thread would.
class HandlerTest : public testing::Test {
 protected:
  // The messages once the import has reported its end.
  std::vector<ProfileImportObserverMessage> WaitForEnd() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] {
      return !sent_.empty() && std::holds_alternative<OnImportFinished>(sent_.back());
    });
    return sent_;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<ProfileImportObserverMessage> sent_;
  int released_ = 0;
  // Last, so that its import thread has ended before what it reports into goes.
  HalvekProfileImportHandler handler_{[this](ProfileImportObserverMessage message) {
                                        std::lock_guard lock(mutex_);
                                        sent_.push_back(std::move(message));
                                        changed_.notify_all();
                                      },
                                      [](std::function<void()> task) { task(); },
                                      [this] { ++released_; }};
};

TEST_F(HandlerTest, SourcesWithoutAnImporterAnswerAtOnce) {
  for (const ImporterType type : {ImporterType::kInternetExplorer, ImporterType::kEdge,
                                  ImporterType::kUnknown, static_cast<ImporterType>(3)}) {
    EXPECT_FALSE(HalvekProfileImportHandler::CreateImporterByType(type));
    sent_.clear();
    handler_.OnMessage(StartImport{.source_profile = {.importer_type = type}, .items = kFavorites});
    ASSERT_EQ(sent_.size(), 1u);
    const auto& finished = std::get<OnImportFinished>(sent_[0]);
    EXPECT_FALSE(finished.success);
    EXPECT_EQ(finished.error_msg, "Importer could not be created.");
  }
  EXPECT_EQ(released_, 0);
}

TEST_F(HandlerTest, EndsOnceEveryItemIsAcknowledged) {
  const std::filesystem::path file = *base::CreateTemporaryFile("halvek-test-");
  base::WriteFileAtomically(file, "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><p></DL>");
  handler_.OnMessage(StartImport{
      .source_profile = {.importer_type = ImporterType::kBookmarksFile, .source_path = file},
      .items = kHistory | kFavorites});
  const auto sent = WaitForEnd();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<OnImportStart>(sent[0]));
  EXPECT_EQ(std::get<OnImportItemStart>(sent[1]).item, kFavorites);
  EXPECT_EQ(std::get<OnImportItemFinished>(sent[2]).item, kFavorites);
  EXPECT_TRUE(std::get<OnImportFinished>(sent[3]).success);

  // Acknowledging an item twice puts it back.
  for (const ImportItem item : {kHistory, kHistory, kHistory}) {
    handler_.OnMessage(ReportImportItemFinished{item});
    EXPECT_EQ(released_, 0);
  }
  handler_.OnMessage(ReportImportItemFinished{kFavorites});
  EXPECT_EQ(released_, 1);
  std::filesystem::remove(file);
}

class ImportedObjectsTest : public ScriptTest {
 protected:
  template <typename Object, typename Record>
  std::string Json(const Record& record) {
    const v8::HandleScope handles(isolate());
    const v8::Local<v8::Value> value = vexbind::ConvertToV8(isolate(), Object{record});
    const auto text = v8::JSON::Stringify(environment_.context(), value).ToLocalChecked();
    return *v8::String::Utf8Value(isolate(), text);
  }
};

TEST_F(ImportedObjectsTest, RecordsBecomeTheObjectsThatScriptsSee) {
  using ostrel::CookieObject;
  // The scheme follows httponly alone, and the host keeps its "*"; times after 2038 stay whole.
  EXPECT_EQ(Json<CookieObject>(ImportedCookie{.domain = ".a.test",
                                              .name = "n",
                                              .value = "v",
                                              .host = "*.a.test",
                                              .path = "/p",
                                              .expiry = 4102444800,
                                              .secure = true,
                                              .httponly = true}),
            R"({"url":"http://*.a.test","domain":".a.test","name":"n","value":"v","path":"/p",)"
            R"("expiry_date":4102444800,"secure":true,"httponly":true})");
  EXPECT_EQ(Json<CookieObject>(ImportedCookie{.host = "b.test"}),
            R"({"url":"https://b.test","domain":"","name":"","value":"","path":"",)"
            R"("expiry_date":0,"secure":false,"httponly":false})");
  EXPECT_EQ(Json<ostrel::FaviconObject>(
                ImportedFavicon{.favicon_url = GURL("http://i.test/f.ico"),
                                .urls = {GURL("http://b.test/"), GURL("http://a.test/")}}),
            R"({"favicon_url":"http://i.test/f.ico","png_data":"data:image/png;base64,",)"
            R"("urls":["http://a.test/","http://b.test/"]})");
  EXPECT_EQ(Json<ostrel::FaviconObject>(ImportedFavicon{.png_data = "\x89PNG"}),
            R"({"favicon_url":"","png_data":"data:image/png;base64,iVBORw==","urls":[]})");
  EXPECT_EQ(Json<ostrel::BookmarkObject>(ImportedBookmark{.is_folder = true,
                                                          .url = GURL("http://ignored.test/"),
                                                          .path = {"B"},
                                                          .title = "F",
                                                          .creation_time = -1}),
            R"({"in_toolbar":false,"is_folder":true,"url":"","title":"F","creation_time":-1,)"
            R"("path":["B"]})");
  EXPECT_EQ(Json<ostrel::HistoryObject>(ImportedHistoryRow{.url = GURL("http://h.test/"),
                                                           .title = "T",
                                                           .visit_count = 2,
                                                           .typed_count = 9,
                                                           .last_visit = 1700000000,
                                                           .hidden = true}),
            R"({"title":"T","url":"http://h.test/","visit_count":2,"last_visit":1700000000})");
  EXPECT_EQ(Json<ostrel::AutofillEntryObject>(
                ImportedAutofillEntry{.name = "n", .value = "v", .times_used = 3}),
            R"({"name":"n","value":"v"})");
}

}  // namespace
}  // namespace halvek::profile_import
