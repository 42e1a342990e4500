#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/lifetime.h"
#include "platform/base/task_runner.h"
#include "platform/content/qt/devtools/devtools_target.h"
#include "platform/content/qt/page/frame_tree.h"
#include "platform/content/qt/page/qt_page.h"
#include "platform/content/web_contents.h"
#include "platform/content/web_contents_delegate.h"
#include "platform/content/web_contents_observer.h"

class QWebEngineDownloadRequest;
class QWebEngineFullScreenRequest;
class QWebEngineNewWindowRequest;

namespace content {

class ContentBlocks;
class DocumentWatcher;
class EngineProfile;
class NavigationTracker;
class PageJobs;
class PageHistory;
class PageOpening;
class PageView;
class ResourceTracker;

// What every WebContents is underneath. After Destroy it stays in memory, without observers or a
// delegate, until no protocol event is being handled; its user data goes first, then its targets,
// then the Qt page.
class EnginePage final : public WebContents {
 public:
  explicit EnginePage(EngineProfile& profile);
  // A page that `opener` has asked for, which Qt puts in this one.
  EnginePage(EngineProfile& profile, EnginePage& opener, QWebEngineNewWindowRequest& request);
  ~EnginePage() override;

  static EnginePage& From(WebContents& contents) { return static_cast<EnginePage&>(contents); }

  EngineProfile& profile() const { return profile_; }
  QtPage& qt_page() { return qt_page_; }
  DevToolsTarget& target() { return *target_; }
  DevToolsSession& session() { return target_->session(); }
  FrameTree& frames() { return frames_; }
  PageHistory& history() const { return *history_; }
  NavigationTracker& navigations() const { return *navigations_; }
  ResourceTracker& resources() const { return *resources_; }
  ContentBlocks& content_blocks() const { return *content_blocks_; }
  std::weak_ptr<EnginePage> GetWeakPtr() { return lifetime_.Weak(this); }

  // Those of the page and of its remote frames.
  std::vector<DevToolsTarget*> GetFrameTargets();

  template <typename Method, typename... Args>
  void NotifyObservers(Method method, Args&&... args) const {
    observers_.Notify(method, std::forward<Args>(args)...);
  }

  // Engine::AfterRoundTrip, once the page is ready and unless it is destroyed by then. Scripts
  // that hear of a Qt signal this way hear it in order, and not from inside the engine.
  void RunInOrder(base::Task task);
  void TellDelegate(std::function<void(WebContentsDelegate&)> call);

  // For a page that this page opened: the name that this page's oldest unanswered window.open gave.
  std::string TakeWindowName();

  // For the TargetRegistry: the page's own target or one below it is about to be resumed.
  void TargetAttached(DevToolsTarget& target);
  // Shows the view before the page is ready, now that Qt would not make the page out of turn.
  void RevealEarly();
  // Its window is on the screen, where its view paints once revealed, unlike that of a page that no
  // window shows, whose place is never mapped.
  bool IsOnScreen() const;
  // The first renderer has taken what the features sent it, so loads can begin.
  void BecomeReady();

  // Takes the history that Qt wrote out, and loads its current entry.
  void RestoreHistory(const QByteArray& history);

  // For each DevToolsAgentHost while it is attached: the page is not to be discarded then.
  void AgentHostAttached() { ++agent_hosts_; }
  void AgentHostDetached() { --agent_hosts_; }

  // WebContents:
  void Destroy() override;
  bool IsBeingDestroyed() const override { return is_being_destroyed_; }
  void ClosePage() override;
  BrowserContext& GetBrowserContext() const override;
  NavigationController& GetController() override;
  ui::View& GetView() override;
  void SetDelegate(WebContentsDelegate* delegate) override { delegate_ = delegate; }
  WebContentsDelegate* GetDelegate() const override { return delegate_; }
  GURL GetURL() const override;
  GURL GetLastCommittedURL() const override { return frames_.main_frame().url; }
  std::string GetTitle() const override;
  SecurityState GetSecurityState() const override;
  bool IsLoading() const override;
  bool IsLoadingMainFrame() const override;
  bool IsWaitingForResponse() const override;
  void Stop() override;
  bool IsCrashed() const override { return is_crashed_; }
  void SetRequestsBlocked(bool blocked) override;
  void ResumeLoadingCreatedWebContents() override;
  WebContents* GetOpener() const override;
  void SetUserAgentOverride(std::string user_agent) override;
  const std::string& GetUserAgentOverride() const override { return user_agent_override_; }
  void OnWebPreferencesChanged() override;
  void SetAcceptLanguages(const std::string& languages) override;
  void SetZoomLevel(double level) override;
  const WebPreferences& GetWebPreferences() const override { return preferences_; }
  double GetZoomLevel() const override;
  void SetPageScaleFactor(double factor) override;
  void WatchDraggableRegions() override;
  void ExitFullscreen() override;
  void Focus() override;
  void Blur() override;
  bool HasFocus() const override;
  void WasShown() override;
  void WasHidden() override;
  bool Discard() override;
  bool IsDiscarded() const override { return is_discarded_; }
  void ExecuteScript(const ScriptInjection& injection, ScriptInjectionCallback done) override;
  // In engine_page_tools.cc:
  void SavePage(const std::filesystem::path& path, SavePageType type,
                std::function<void(bool)> done) override;
  void PrintToPdf(const PdfSettings& settings,
                  std::function<void(std::optional<std::string>)> done) override;
  void Print(std::function<void(bool)> done) override;
  void Find(const std::string& text, const FindOptions& options,
            std::function<void(const FindResult&)> done) override;
  void StopFinding(StopFindAction action) override;
  void CopyFromSurface(const gfx::Rect& rect, std::function<void(gfx::Image)> done) override;
  void ForwardKeyboardEvent(const ui::KeyEvent& event) override;
  void ForwardMouseEvent(const ui::MouseEvent& event) override;
  void ForwardWheelEvent(const ui::WheelEvent& event) override;
  void EnableDeviceEmulation(const DeviceEmulationParams& params) override;
  void DisableDeviceEmulation() override;
  void SetAudioMuted(bool muted) override;
  bool IsAudioMuted() const override;
  void ExecuteEditCommand(EditCommand command) override;
  void Replace(const std::string& text) override;
  void ReplaceMisspelling(const std::string& word) override;
  void CopyImageAt(gfx::Point point) override;
  gfx::Size GetPreferredSize() const override;
  void SetWebRtcIpHandlingPolicy(WebRtcIpHandlingPolicy policy) override;
  WebRtcIpHandlingPolicy GetWebRtcIpHandlingPolicy() const override { return webrtc_policy_; }

  // For the profile's downloads: what the page's save asked Qt for.
  void TakeSaveDownload(QWebEngineDownloadRequest& request);

 private:
  struct Unattached {};
  EnginePage(EngineProfile& profile, Unattached);

  // What a page's window.open tells of the new page before Qt hands it over.
  struct WindowOpen {
    GURL url;
    std::string name;
  };

  void ConnectSignals();
  void NewWindowRequested(QWebEngineNewWindowRequest& request);
  void UpdateRenderProcess();
  void RenderProcessChanged(int process_id);
  void RenderProcessGone();
  void FullScreenRequested(QWebEngineFullScreenRequest request);
  bool DiscardNow();
  void LifecycleStateChanged(QtPage::LifecycleState state);
  void SendUserAgent(DevToolsTarget& target) const;

  EngineProfile& profile_;
  WebContentsDelegate* delegate_ = nullptr;
  bool is_being_destroyed_ = false;
  bool is_crashed_ = false;
  bool is_discarded_ = false;
  bool is_hidden_ = false;
  int agent_hosts_ = 0;
  int render_process_id_ = 0;
  std::string user_agent_override_;
  WebRtcIpHandlingPolicy webrtc_policy_ = WebRtcIpHandlingPolicy::kDefault;
  WebPreferences preferences_;
  bool is_ready_ = false;
  std::vector<base::Task> awaiting_ready_;

  QtPage qt_page_;
  FrameTree frames_;
  std::unique_ptr<PageView> view_;
  std::unique_ptr<PageHistory> history_;
  std::unique_ptr<NavigationTracker> navigations_;
  std::unique_ptr<ResourceTracker> resources_;
  std::unique_ptr<DocumentWatcher> document_watcher_;
  std::unique_ptr<ContentBlocks> content_blocks_;  // Answers its targets.
  std::unique_ptr<DevToolsTarget> target_;
  std::weak_ptr<EnginePage> opener_;
  std::unique_ptr<PageOpening> opening_;  // Before the target goes, it lets go of its requests.
  std::deque<WindowOpen> window_opens_;
  std::unique_ptr<PageJobs> jobs_;
  // While a save waits for Qt's download of it.
  std::function<void(QWebEngineDownloadRequest&)> save_download_;
  base::Lifetime lifetime_;
};

}  // namespace content
