#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chromium_src/chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "ostrel/browser/api/trackable_object.h"
#include "ostrel/browser/common_web_contents_delegate.h"
#include "ostrel/common/api/page_channel.h"
#include "platform/base/lifetime.h"
#include "platform/base/values.h"
#include "platform/content/web_contents.h"
#include "platform/content/web_contents_observer.h"
#include "sanvo/browser/devtools/inspectable_web_contents.h"

namespace halvek {
class GuestViewBase;
class SharedMemoryWrapper;
}  // namespace halvek

namespace ostrel::api {

class Window;

// The scripts' face of one page. It does not own the page, but lasts as long: the page's events
// keep coming to a wrapper that no script holds on to.
class WebContents : public TrackableObject<WebContents>,
                    public CommonWebContentsDelegate,
                    public content::WebContentsObserver,
                    private PageChannel::Host,
                    private TabStripModelObserver,
                    private sanvo::InspectableWebContentsViewDelegate {
 public:
  static constexpr char kClassName[] = "WebContents";

  enum class Type {
    kWindow,
    kRemote,  // Only watches a page that it did not create.
    kWebView,
    kBackgroundPage,
  };

  // What a new page is made with.
  struct CreateParams {
    content::BrowserContext& context;
    // A page that is to be a guest's is of the kind "webview".
    const halvek::GuestViewBase* guest = nullptr;
  };

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);

  static vexbind::Handle<WebContents> Create(v8::Isolate* isolate,
                                             const vexbind::Dictionary& options);
  static vexbind::Handle<WebContents> CreateWithParams(v8::Isolate* isolate,
                                                       const vexbind::Dictionary& options,
                                                       const CreateParams& params);
  // The page's wrapper, or else a new remote one. Empty for null and for a page that has gone.
  static vexbind::Handle<WebContents> CreateFrom(v8::Isolate* isolate, content::WebContents* page);
  // The same, but a page without a wrapper gets one of `type`, which owns it as Create's do.
  static vexbind::Handle<WebContents> CreateFrom(v8::Isolate* isolate, content::WebContents* page,
                                                 Type type);

  WebContents(content::WebContents& page, Type type);

  // For the page's helpers, which may outlive the wrapper.
  std::weak_ptr<WebContents> GetWeakPtr() { return lifetime_.Weak(this); }

  // A page of kind "window" that is in no window yet, such as one that another page opened.
  bool NeedsWindow() const { return type_ == Type::kWindow && web_contents() && !owner_window(); }
  // Undefined for an id that no live tab has.
  static v8::Local<v8::Value> FromTabID(v8::Isolate* isolate, int32_t tab_id);
  // createTab(owner, session, options, callback): a webview guest that is a tab.
  static void CreateTab(vexbind::Arguments& args);
  // Also moves the page's tab to the window's tab strip.
  void SetOwnerWindow(NativeWindow& window) override;

 private:
  // Gives a page that nobody owns what a page of scripts has, and a wrapper of `type`.
  static vexbind::Handle<WebContents> Own(v8::Isolate* isolate, content::WebContents& page,
                                          Type type, const vexbind::Dictionary& options);
  static vexbind::Handle<WebContents> Wrap(v8::Isolate* isolate, content::WebContents& page,
                                           Type type);

  // vexbind::WrappableBase:
  void WillDestroy() override;

  // Throws once the page is gone, which reading a script's arguments may have brought about.
  content::WebContents& page() const;

  // Destroys the page without running its unload handlers.
  void ForceClose();
  int GetTabId() const;
  bool Equal(WebContents& other) const { return ID() == other.ID(); }
  std::string_view GetType() const;
  bool IsGuest() const { return type_ == Type::kWebView; }
  int GetGuestInstanceId() const;
  v8::Local<v8::Value> GetHostWebContents();
  base::Value GetWebPreferences() const;
  Window* GetOwnerBrowserWindow() const;
  bool IsAttached() const;
  v8::Local<v8::Value> GetSession();
  v8::Local<v8::Value> GetDebugger();

  // In ostrel_api_web_contents_navigation.cc.
  static void BuildNavigationPrototype(vexbind::ObjectTemplateBuilder& prototype);
  void LoadURL(const std::string& url_text, const vexbind::Dictionary& options);
  void StartDrag(const vexbind::Dictionary& item);
  void Reload(bool ignore_cache);
  void DownloadURL(const GURL& url, std::optional<bool> prompt);
  // As the engine's URL handler turns it back.
  GURL GetURL() const;
  std::string GetTitle() const { return page().GetTitle(); }
  bool IsLoading() const { return page().IsLoading(); }
  bool IsLoadingMainFrame() const { return page().IsLoadingMainFrame(); }
  bool IsWaitingForResponse() const { return page().IsWaitingForResponse(); }
  bool IsCrashed() const { return page().IsCrashed(); }
  void Stop() { page().Stop(); }
  content::NavigationController* Controller() const { return &page().GetController(); }
  void GoBack() { GoToOffset(-1); }
  void GoForward() { GoToOffset(1); }
  void GoToOffset(int offset);
  void GoToIndex(int index);
  bool CanGoBack() const { return CanGoToOffset(-1); }
  bool CanGoForward() const { return CanGoToOffset(1); }
  bool CanGoToOffset(int offset) const;
  GURL GetURLAtIndex(int index) const;
  std::string GetTitleAtIndex(int index) const;
  int GetEntryCount() const;
  int GetCurrentEntryIndex() const;
  int GetLastCommittedEntryIndex() const;
  bool IsInitialBlankNavigation() const;
  void SetUserAgent(std::string user_agent);
  std::string GetUserAgent() const { return page().GetUserAgentOverride(); }

  // In ostrel_api_web_contents_tabs.cc.
  static void BuildTabsPrototype(vexbind::ObjectTemplateBuilder& prototype);
  void SetActive(bool active);
  void SetPinned(bool pinned);
  void SetTabIndex(int index);
  bool IsPlaceholder() const;
  bool IsPinned() const;
  void Close(WebContents& page);
  v8::Local<v8::Value> AttachGuest(vexbind::Arguments& args);
  v8::Local<v8::Value> DetachGuest();
  bool ExecuteScriptInTab(vexbind::Arguments& args);
  void Discard();
  using TabCallback = std::function<void(v8::Local<v8::Value>)>;
  // _clone([options], callback): a tab beside this guest's, with a copy of its history.
  void Clone(vexbind::Arguments& args);
  void OnTabCreated(const vexbind::Dictionary& options, TabCallback done,
                    content::WebContents* tab_page);
  void ObserveTabStrip(TabStripModel* tabs);
  void ActiveTabChanged(content::WebContents* old_contents, content::WebContents* new_contents,
                        int index, bool user_gesture) override;
  void TabDetachedAt(content::WebContents& contents, int index) override;
  void TabPinnedStateChanged(TabStripModel& model, content::WebContents& contents,
                             int index) override;
  void TabStripModelDeleted() override { observed_tabs_ = nullptr; }

  // In ostrel_api_web_contents_devtools.cc.
  static void BuildDevToolsPrototype(vexbind::ObjectTemplateBuilder& prototype);
  sanvo::InspectableWebContents& inspectable();
  void OpenDevTools(vexbind::Arguments& args);
  void CloseDevTools();
  bool IsDevToolsOpened() const;
  bool IsDevToolsFocused() const;
  void ToggleDevTools(vexbind::Arguments& args);
  void InspectElement(int x, int y);
  v8::Local<v8::Value> GetDevToolsWebContents();
  void AddWorkSpace(const std::filesystem::path& path);
  void RemoveWorkSpace(const std::filesystem::path& path);
  sanvo::InspectableWebContents* GetManagedInspectable() override { return inspectable_.get(); }
  // sanvo::InspectableWebContentsDelegate:
  void DevToolsReloadPage() override;
  // sanvo::InspectableWebContentsViewDelegate:
  void DevToolsFocused() override;
  void DevToolsOpened() override;
  void DevToolsClosed() override;

  // In ostrel_api_web_contents_messages.cc.
  static void BuildMessagesPrototype(vexbind::ObjectTemplateBuilder& prototype);
  bool SendIPCMessage(bool send_to_all, std::string channel, base::ListValue arguments);
  bool SendIPCSharedMemory(std::string channel, halvek::SharedMemoryWrapper& block);
  void OnRendererMessage(const std::string& channel, const base::ListValue& arguments,
                         PageChannel::Reply reply) override;
  void OnRendererMessageShared(const std::string& channel, const base::Value& value) override;
  void OnBrowserReport(const std::string& channel, const base::ListValue& arguments) override;
  void DidChangeCursor(const content::Cursor& cursor) override;

  // In ostrel_api_web_contents_tools.cc.
  static void BuildToolsPrototype(vexbind::ObjectTemplateBuilder& prototype);
  // In ostrel_api_web_contents_forms.cc.
  static void BuildFormsPrototype(vexbind::ObjectTemplateBuilder& prototype);
  // savePage(fullPath, saveType, callback)
  bool SavePage(vexbind::Arguments& args);
  using PrintCallback = std::function<void(v8::Local<v8::Value> error, v8::Local<v8::Value> data)>;
  void Print(vexbind::Arguments& args);
  void PrintToPDF(base::Value settings, PrintCallback done);
  // findInPage(text, [options])
  int FindInPage(vexbind::Arguments& args);
  void StopFindInPage(content::StopFindAction action);
  // capturePage([rect], callback)
  void CapturePage(vexbind::Arguments& args);
  void SendInputEvent(v8::Local<v8::Value> event);
  void SetAudioMuted(bool muted) { page().SetAudioMuted(muted); }
  bool IsAudioMuted() const { return page().IsAudioMuted(); }
  int GetZoomPercent() const;
  void SetZoomLevel(double level);
  void ZoomIn();
  void ZoomOut();
  void ZoomReset();
  template <content::EditCommand command>
  void Edit() {
    page().ExecuteEditCommand(command);
  }
  void Replace(const std::string& text) { page().Replace(text); }
  void ReplaceMisspelling(const std::string& word) { page().ReplaceMisspelling(word); }
  void CopyImageAt(int x, int y) { page().CopyImageAt({x, y}); }
  void Focus() { page().Focus(); }
  bool IsFocused() const;
  void GetPreferredSize(vexbind::Arguments& args);
  void SetSize(const vexbind::Dictionary& options);
  void UnregisterServiceWorker(std::function<void(bool)> done);
  void SetWebRTCIPHandlingPolicy(const std::string& policy);
  std::string_view GetWebRTCIPHandlingPolicy() const;
  void EnableDeviceEmulation(const content::DeviceEmulationParams& params) {
    page().EnableDeviceEmulation(params);
  }
  void DisableDeviceEmulation() { page().DisableDeviceEmulation(); }
  void EnablePreferredSizeMode() { preferred_size_mode_ = true; }
  void DidChangeContentsSize(const gfx::Size& size) override;
  void ContentsZoomChange(bool zoom_in) override;

  // content::WebContentsObserver, in ostrel_api_web_contents_events.cc:
  void RenderViewCreated(int process_id) override;
  void RenderViewReady() override;
  void RenderViewDeleted(int process_id) override;
  void RenderProcessGone() override;
  void DidStartNavigation(const content::NavigationHandle& navigation) override;
  void DidFinishNavigation(const content::NavigationHandle& navigation) override;
  void NavigationEntryCommitted(const content::LoadCommittedDetails& details) override;
  void DidStartLoading() override;
  void DidStopLoading() override;
  void DocumentAvailableInMainFrame() override;
  void DOMContentLoaded(bool is_main_frame) override;
  void DocumentOnLoadCompletedInMainFrame() override;
  void DidFinishLoad(const GURL& url, bool is_main_frame) override;
  void DidFailLoad(const GURL& url, bool is_main_frame, int net_error) override;
  void DidGetResourceResponseStart(const content::ResourceResponse& response) override;
  void DidGetRedirectForResourceRequest(const content::ResourceResponse& response,
                                        const GURL& new_url) override;
  void DidChangeVisibleSecurityState() override;
  void DidRunInsecureContent(const GURL& url) override;
  void DidBlockRunningInsecureContent(const GURL& url) override;
  void TitleWasSet(const std::string& title, bool explicit_set) override;
  void DidUpdateFaviconURL(const std::vector<GURL>& candidates) override;
  void DidChangeThemeColor(uint32_t color) override;
  void MediaStartedPlaying() override;
  void MediaStoppedPlaying() override;
  void WebContentsDestroyed() override { Destroy(); }

  // content::WebContentsDelegate, in the same file:
  void CloseContents() override;
  void LoadProgressChanged(double progress) override;
  void UpdateTargetURL(const GURL& url, gfx::Point pointer) override;
  void HandleContextMenu(const content::ContextMenuParams& params) override;
  bool ShowRepostFormWarningDialog() override;
  void RendererUnresponsive() override;
  void RendererResponsive() override;
  std::unique_ptr<content::BluetoothChooser> RunBluetoothChooser(
      content::BluetoothChooser::EventHandler handler) override;
  // In ostrel_api_web_contents_protocol_handlers.cc.
  void RegisterProtocolHandler(const std::string& protocol, const GURL& url) override;

  // In ostrel_api_web_contents_new_windows.cc.
  bool ShouldCreateWebContents(content::WebContents& opener, content::WindowContainerType type,
                               const std::string& frame_name, const GURL& target_url) override;
  // A guest's page tells its guest first.
  void WebContentsCreated(content::WebContents& source, content::WebContents& new_contents,
                          const GURL& target_url, const std::string& frame_name) override;
  void AddNewContents(content::WebContents& source, content::WebContents& new_contents,
                      content::WindowOpenDisposition disposition, const gfx::Rect& initial_rect,
                      bool user_gesture, bool& was_blocked) override;
  content::WebContents* OpenURLFromTab(content::WebContents& source,
                                       const content::OpenURLParams& params) override;
  bool ShouldResumeRequestsForCreatedWindow() override { return false; }

  const Type type_;
  v8::Global<v8::Object> self_;
  v8::Global<v8::Object> debugger_;
  TabStripModel* observed_tabs_ = nullptr;
  int find_request_id_ = 0;
  bool preferred_size_mode_ = false;
  // For pages that have had DevTools; it goes before the page.
  std::unique_ptr<sanvo::InspectableWebContents> inspectable_;
  v8::Global<v8::Object> devtools_web_contents_;
  base::Lifetime lifetime_;
};

}  // namespace ostrel::api
