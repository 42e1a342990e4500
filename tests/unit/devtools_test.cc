/*
 * Checks the way of a message from the DevTools front end: its text is parsed into an id, a method
 * and parameters, and the dispatcher then turns method and parameters into one call on a delegate.
 * The delegate here appends each call to a string, and answers go through a callback that the
 * table test lets append to the same string. Comparing that string therefore shows which operation
 * ran, with which converted arguments, and whether it answered. The last test covers the parsing
 * of the remote debugging port.
 */
#include <gtest/gtest.h>

#include "platform/base/strings.h"
#include "platform/content/qt/devtools/devtools_socket.h"
#include "sanvo/browser/devtools/devtools_embedder_message_dispatcher.h"

namespace sanvo {
namespace {

using DispatchCallback = DevToolsEmbedderMessageDispatcher::DispatchCallback;

// Writes down each call, with its arguments, and answers those that take an answer with "ok".
class RecordingDelegate final : public DevToolsEmbedderMessageDispatcher::Delegate {
 public:
  // Grows with each call and is not cleared between them, so a test that wants one call alone
  // needs a fresh delegate.
  std::string calls;

  void ActivateWindow() override { Record("ActivateWindow"); }
  void CloseWindow() override { Record("CloseWindow"); }
  void LoadCompleted() override { Record("LoadCompleted"); }
  void SetInspectedPageBounds(const gfx::Rect& r) override {
    // A rectangle is written out by its four fields, as the delegate receives them, so any
    // clamping done before the call is visible.
    calls += base::StringPrintf("SetInspectedPageBounds(%d,%d,%d,%d)", r.x, r.y, r.width, r.height);
  }
  void InspectElementCompleted() override { Record("InspectElementCompleted"); }
  void InspectedURLChanged(const std::string& url) override { Record("InspectedURLChanged", url); }
  void SetIsDocked(const DispatchCallback& callback, bool docked) override {
    Answer(callback, "SetIsDocked", docked);
  }
  void OpenInNewTab(const std::string& url) override { Record("OpenInNewTab", url); }
  void SaveToFile(const std::string& url, const std::string& content, bool save_as) override {
    Record("SaveToFile", url, content, save_as);
  }
  void AppendToFile(const std::string& url, const std::string& content) override {
    Record("AppendToFile", url, content);
  }
  void RequestFileSystems() override { Record("RequestFileSystems"); }
  void AddFileSystem(const std::string& path) override { Record("AddFileSystem", path); }
  void RemoveFileSystem(const std::string& path) override { Record("RemoveFileSystem", path); }
  void UpgradeDraggedFileSystemPermissions(const std::string& url) override {
    Record("UpgradeDraggedFileSystemPermissions", url);
  }
  void IndexPath(int id, const std::string& path) override { Record("IndexPath", id, path); }
  void StopIndexing(int id) override { Record("StopIndexing", id); }
  void LoadNetworkResource(const DispatchCallback& callback, const std::string& url,
                           const std::string& headers, int stream) override {
    Answer(callback, "LoadNetworkResource", url, headers, stream);
  }
  void SearchInPath(int id, const std::string& path, const std::string& query) override {
    Record("SearchInPath", id, path, query);
  }
  void SetWhitelistedShortcuts(const std::string& message) override {
    Record("SetWhitelistedShortcuts", message);
  }
  void ZoomIn() override { Record("ZoomIn"); }
  void ZoomOut() override { Record("ZoomOut"); }
  void ResetZoom() override { Record("ResetZoom"); }
  void SetDevicesUpdatesEnabled(bool enabled) override {
    Record("SetDevicesUpdatesEnabled", enabled);
  }
  // Recorded under a shorter name than the method's, which is the one the expected strings use.
  void DispatchProtocolMessageFromDevToolsFrontend(const std::string& message) override {
    Record("DispatchProtocolMessage", message);
  }
  void RecordActionUMA(const std::string& name, int action) override {
    Record("RecordActionUMA", name, action);
  }
  void SendJsonRequest(const DispatchCallback& callback, const std::string& browser_id,
                       const std::string& url) override {
    Answer(callback, "SendJsonRequest", browser_id, url);
  }
  void GetPreferences(const DispatchCallback& callback) override {
    Answer(callback, "GetPreferences");
  }
  void SetPreference(const std::string& name, const std::string& value) override {
    Record("SetPreference", name, value);
  }
  void RemovePreference(const std::string& name) override { Record("RemovePreference", name); }
  void ClearPreferences() override { Record("ClearPreferences"); }

 private:
  template <typename... Args>
  void Record(const char* name, const Args&... args) {
    // Going through JSON keeps the argument types apart: the number 3 is written as 3 and the
    // string "3" with its quotes. A call without arguments leaves the bare name.
    base::ListValue list{args...};
    calls += name + (list.empty() ? "" : base::ToJson(list));
  }
  template <typename... Args>
  void Answer(const DispatchCallback& callback, const char* name, const Args&... args) {
    // The call is written down before the answer, so an answering operation reads as in
    // "SetIsDocked[false]ok".
    Record(name, args...);
    const base::Value answer = "ok";
    // The callback runs before this returns and gets a pointer to a local value, so it must not
    // keep that pointer.
    callback(&answer);
  }
};

// The method name must match exactly, in case and without stray spaces, and the parameters must
// match in number and type. For an int even 3.0 is refused, as is 4294967296, which is 2^32 and
// does not fit. A bool is not taken from 1.
TEST(DevToolsDispatcherTest, CallsTheOperationOfAMethodWithParametersThatFit) {
  // Bounds are clamped instead of refused when their fields are whole numbers. A width of -5
  // becomes 0. With x at 2147483000 a width of 5000 would pass the largest int, 2147483647, so 647
  // is left. The height beside it stays whole, because it starts at y = -10 and ends below that
  // limit. A missing field or a fraction such as 4.5 refuses the message.
  const struct {
    const char* method;
    const char* params;
    const char* call;  // Empty when the message is refused.
  } cases[] = {
      {"bringToFront", "[]", "ActivateWindow"},
      {"Bringtofront", "[]", ""},
      {"bringToFront ", "[]", ""},
      {"zoomIn", "[]", "ZoomIn"},
      {"zoomIn", "[1]", ""},
      {"indexPath", R"([3, "/a"])", R"(IndexPath[3,"/a"])"},
      {"indexPath", R"([3.0, "/a"])", ""},
      {"indexPath", R"([3.5, "/a"])", ""},
      {"indexPath", R"([4294967296, "/a"])", ""},
      {"indexPath", R"(["3", "/a"])", ""},
      {"indexPath", R"([3])", ""},
      {"save", R"(["u", "c", true])", R"(SaveToFile["u","c",true])"},
      {"save", R"(["u", "c", 1])", ""},
      {"save", R"(["u", "c", true, 1])", ""},
      {"setInspectedPageBounds", R"([{"x": 1, "y": 2, "width": 3, "height": 4}])",
       "SetInspectedPageBounds(1,2,3,4)"},
      {"setInspectedPageBounds", R"([{"x": 1, "width": 3, "height": 4}])", ""},
      {"setInspectedPageBounds", R"([{"x": 1, "y": 2, "width": -5, "height": 4.5}])", ""},
      {"setInspectedPageBounds", R"([{"x": 1, "y": 2, "width": -5, "height": 4}])",
       "SetInspectedPageBounds(1,2,0,4)"},
      {"setInspectedPageBounds",
       R"([{"x": 2147483000, "y": -10, "width": 5000, "height": 2147483647}])",
       "SetInspectedPageBounds(2147483000,-10,647,2147483647)"},
      {"setInspectedPageBounds", R"([[1, 2, 3, 4]])", ""},
      {"setIsDocked", "[false]", "SetIsDocked[false]ok"},
      {"getPreferences", "[]", "GetPreferencesok"},
      {"getPreferences", "[null]", ""},
      {"loadNetworkResource", R"(["http://h/", "A: b", 7])",
       R"(LoadNetworkResource["http://h/","A: b",7]ok)"},
      {"sendJsonRequest", R"(["b", "u"])", R"(SendJsonRequest["b","u"]ok)"},
      {"recordActionUMA", R"(["n", -1])", R"(RecordActionUMA["n",-1])"},
      {"setPreference", R"(["a.b", "1"])", R"(SetPreference["a.b","1"])"},
      {"setDevicesUpdatesEnabled", "[true]", "SetDevicesUpdatesEnabled[true]"},
      {"dispatchProtocolMessage", R"(["{}"])", R"(DispatchProtocolMessage["{}"])"},
      {"constructor", "[]", ""},
      {"", "[]", ""},
  };
  for (const auto& [method, params, call] : cases) {
    // Declared before the dispatcher, which calls back into this very object, so that it is
    // destroyed after it.
    RecordingDelegate delegate;
    const auto dispatcher = DevToolsEmbedderMessageDispatcher::CreateForDevToolsFrontend(delegate);
    // The callback has run by the time Dispatch returns, since Answer calls it directly, so the
    // comparison below already sees its "ok".
    const bool dispatched = dispatcher->Dispatch(
        [&](const base::Value* answer) { delegate.calls += answer->get<std::string>(); }, method,
        base::ParseJson(params)->get<base::ListValue>());
    // An empty expected call stands for a refusal, in which case the delegate must not have been
    // reached either.
    EXPECT_EQ(dispatched, *call != '\0') << method << params;
    EXPECT_EQ(delegate.calls, call) << method << params;
  }
}

// The methods are grouped by the parameters they take: none, one string, one number, two strings,
// and a number with two strings. That makes 9 + 7 + 1 + 1 + 1 = 19 accepted messages.
TEST(DevToolsDispatcherTest, KnowsEveryMethodOfTheFrontEnd) {
  RecordingDelegate delegate;
  const auto dispatcher = DevToolsEmbedderMessageDispatcher::CreateForDevToolsFrontend(delegate);
  // The callback is left empty in the calls below, which works because none of these operations
  // answers. One that does belongs in the table of the test above.
  int known = 0;
  for (const char* method :
       {"bringToFront", "closeWindow", "loadCompleted", "inspectElementCompleted",
        "requestFileSystems", "zoomIn", "zoomOut", "resetZoom", "clearPreferences"})
    known += dispatcher->Dispatch({}, method, {});
  for (const char* method :
       {"inspectedURLChanged", "openInNewTab", "addFileSystem", "removeFileSystem",
        "upgradeDraggedFileSystemPermissions", "setWhitelistedShortcuts", "removePreference"})
    known += dispatcher->Dispatch({}, method, {"x"});
  for (const char* method : {"stopIndexing"}) known += dispatcher->Dispatch({}, method, {1});
  for (const char* method : {"append"}) known += dispatcher->Dispatch({}, method, {"u", "c"});
  known += dispatcher->Dispatch({}, "searchInPath", {1, "/", "q"});
  EXPECT_EQ(known, 19);
  // One delegate has gathered all the calls, so this also checks that each name leads to its own
  // operation, as "append" does to AppendToFile. Reordering the names above means reordering this
  // text.
  EXPECT_EQ(delegate.calls,
            "ActivateWindowCloseWindowLoadCompletedInspectElementCompletedRequestFileSystems"
            "ZoomInZoomOutResetZoomClearPreferencesInspectedURLChanged[\"x\"]OpenInNewTab[\"x\"]"
            "AddFileSystem[\"x\"]RemoveFileSystem[\"x\"]UpgradeDraggedFileSystemPermissions[\"x\"]"
            "SetWhitelistedShortcuts[\"x\"]RemovePreference[\"x\"]StopIndexing[1]"
            "AppendToFile[\"u\",\"c\"]SearchInPath[1,\"/\",\"q\"]");
}

// Only the method is required, and it must be a string. An id that is absent or not a whole number
// reads as 0, so 1.5 gives 0. Parameters may be left out, which gives an empty list, but when
// present they must be a list: null and {} refuse the whole message.
TEST(DevToolsDispatcherTest, ReadsOnlyMessagesOfTheRightShape) {
  const struct {
    const char* text;
    std::optional<std::pair<int, std::string>> read;  // id and method
    size_t params = 0;
  } cases[] = {
      {R"({"id": 4, "method": "zoomIn"})", {{4, "zoomIn"}}},
      {R"({"method": "save", "params": ["u", "c", false]})", {{0, "save"}}, 3},
      {R"({"id": 1.5, "method": "m", "params": []})", {{0, "m"}}},
      {R"({"id": 1, "method": "m", "params": null})", std::nullopt},
      {R"({"id": 1, "method": "m", "params": {}})", std::nullopt},
      {R"({"id": 1, "method": 3})", std::nullopt},
      {R"({"id": 1})", std::nullopt},
      {R"(["method", "m"])", std::nullopt},
      {R"({"method": "m")", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, read, params] : cases) {
    const std::optional<EmbedderMessage> message = ParseEmbedderMessage(text);
    // An assertion, because the lines below dereference both optionals.
    ASSERT_EQ(message.has_value(), read.has_value()) << text;
    if (!message) continue;
    EXPECT_EQ(std::pair(message->id, message->method), *read) << text;
    EXPECT_EQ(message->params.size(), params) << text;
  }
}

// The whole text has to be a number from 1 to 65534, and 0 is the result for everything else. A
// leading space, a trailing letter and a number too large for an int all count as no port.
TEST(DevToolsServerTest, ReadsTheRemoteDebuggingPort) {
  const std::pair<const char*, int> cases[] = {
      {"9222", 9222}, {"1", 1},   {"65534", 65534}, {"65535", 0}, {"0", 0},           {"-1", 0},
      {"abc", 0},     {"92a", 0}, {" 92", 0},       {"", 0},      {"99999999999", 0},
  };
  for (const auto& [value, port] : cases)
    EXPECT_EQ(content::RemoteDebuggingPort(value), port) << value;
}

}  // namespace
}  // namespace sanvo
