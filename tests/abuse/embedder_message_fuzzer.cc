/*
 * Feeds raw bytes to the message parser and, when they form a message, passes it to a dispatcher
 * whose delegate accepts each call. The delegate checks the page bounds and answers with null at
 * once wherever a method brings a callback. The fuzz entry counts these answers, so a message that
 * is answered twice stops the run. Delegate and dispatcher are built once and serve all inputs.
 */
#include "platform/base/logging.h"
#include "sanvo/browser/devtools/devtools_embedder_message_dispatcher.h"

namespace {

using sanvo::DevToolsEmbedderMessageDispatcher;
using DispatchCallback = DevToolsEmbedderMessageDispatcher::DispatchCallback;

// Takes every call, and checks what the dispatcher promises of its arguments.
class CheckingDelegate final : public DevToolsEmbedderMessageDispatcher::Delegate {
  void ActivateWindow() override {}
  void CloseWindow() override {}
  void LoadCompleted() override {}
  void SetInspectedPageBounds(const gfx::Rect& r) override {
    CHECK(r.width >= 0 && r.height >= 0);
    // The right and bottom edges must fit in an int as well. The sums are taken in 64 bits,
    // because x = 2147483647 with a width of 1 would overflow an int before the comparison could
    // notice.
    CHECK(int64_t{r.x} + r.width <= INT32_MAX && int64_t{r.y} + r.height <= INT32_MAX);
  }
  void InspectElementCompleted() override {}
  void InspectedURLChanged(const std::string&) override {}
  // Calls back before returning and keeps nothing, as the callback may lead to a counter that
  // lives on the fuzz entry's stack.
  void SetIsDocked(const DispatchCallback& callback, bool) override { callback(nullptr); }
  void OpenInNewTab(const std::string&) override {}
  void SaveToFile(const std::string&, const std::string&, bool) override {}
  void AppendToFile(const std::string&, const std::string&) override {}
  void RequestFileSystems() override {}
  void AddFileSystem(const std::string&) override {}
  void RemoveFileSystem(const std::string&) override {}
  void UpgradeDraggedFileSystemPermissions(const std::string&) override {}
  void IndexPath(int, const std::string&) override {}
  void StopIndexing(int) override {}
  void LoadNetworkResource(const DispatchCallback& callback, const std::string&, const std::string&,
                           int) override {
    callback(nullptr);
  }
  void SearchInPath(int, const std::string&, const std::string&) override {}
  void SetWhitelistedShortcuts(const std::string&) override {}
  void ZoomIn() override {}
  void ZoomOut() override {}
  void ResetZoom() override {}
  void SetDevicesUpdatesEnabled(bool) override {}
  void DispatchProtocolMessageFromDevToolsFrontend(const std::string&) override {}
  void RecordActionUMA(const std::string&, int) override {}
  void SendJsonRequest(const DispatchCallback& callback, const std::string&,
                       const std::string&) override {
    callback(nullptr);
  }
  void GetPreferences(const DispatchCallback& callback) override { callback(nullptr); }
  void SetPreference(const std::string&, const std::string&) override {}
  void RemovePreference(const std::string&) override {}
  void ClearPreferences() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static CheckingDelegate delegate;
  // Created after the delegate it refers to. Statics are destroyed in reverse order, so the
  // dispatcher also goes first.
  static const auto dispatcher =
      DevToolsEmbedderMessageDispatcher::CreateForDevToolsFrontend(delegate);
  if (const auto message = sanvo::ParseEmbedderMessage({data, size})) {
    int answers = 0;
    dispatcher->Dispatch([&](const base::Value*) { ++answers; }, message->method, message->params);
    // No answer is fine, since a method such as ZoomIn has no callback; two would mean that one
    // request was answered twice.
    CHECK(answers <= 1);
  }
  return 0;
}
