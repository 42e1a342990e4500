/*
 * Runs one page on two channels, Qt's page object and a DevTools target, and passes their news to
 * helpers, observers and the delegate. Most Qt signals go through RunInOrder, which holds tasks
 * until BecomeReady and then runs each after an engine round trip. Each target with frames comes
 * in by TargetAttached, where the helpers start to watch it. Discard and RestoreHistory clear
 * is_ready_ and replace the target, so later tasks queue again. Destroy marks the page, tells the
 * observers and leaves deletion to the profile.
 */
#include "platform/content/qt/page/engine_page.h"

#include <QDataStream>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineNewWindowRequest>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/content/browser_context.h"
#include "platform/content/content_browser_client.h"
#include "platform/content/content_client.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/devtools/target_registry.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/network/paused_upload.h"
#include "platform/content/qt/page/content_blocks.h"
#include "platform/content/qt/page/document_watcher.h"
#include "platform/content/qt/page/navigation_tracker.h"
#include "platform/content/qt/page/page_history.h"
#include "platform/content/qt/page/page_jobs.h"
#include "platform/content/qt/page/page_opening.h"
#include "platform/content/qt/page/page_settings.h"
#include "platform/content/qt/page/page_view.h"
#include "platform/content/qt/page/resource_tracker.h"
#include "platform/content/qt/privileged/privileged_url.h"
#include "platform/content/qt/privileged/sync_replies.h"

namespace content {
namespace {

// The engine's own Stop reaches only the main frame's process.
void StopRemoteFrame(DevToolsTarget& target) {
  // An isolated world gives the frame a script context apart from the page's own, so stop() is the
  // browser's even where the page has put something else in its place.
  target.session().Send(
      "Page.createIsolatedWorld", {{"frameId", target.id()}},
      [target = target.GetWeakPtr()](const DevToolsSession::Reply& reply) {
        // The id is absent when the command failed, and the target may have gone before the reply
        // came, so both are checked before the second command.
        const std::optional<int> world = base::Find<int>(reply.result, "executionContextId");
        if (!world || target.expired()) return;
        target.lock()->session().Send("Runtime.evaluate",
                                      {{"expression", "stop()"}, {"contextId", *world}});
      });
}

WindowOpenDisposition ToDisposition(QWebEngineNewWindowRequest::DestinationType destination) {
  switch (destination) {
    case QWebEngineNewWindowRequest::InNewWindow:
      return WindowOpenDisposition::kNewWindow;
    case QWebEngineNewWindowRequest::InNewTab:
      return WindowOpenDisposition::kForegroundTab;
    case QWebEngineNewWindowRequest::InNewDialog:
      return WindowOpenDisposition::kNewPopup;
    case QWebEngineNewWindowRequest::InNewBackgroundTab:
      return WindowOpenDisposition::kBackgroundTab;
  }
  return WindowOpenDisposition::kUnknown;
}

// A page keeps what its window.open calls told until Qt asks for their pages, which it always does
// unless the renderer ends first.
constexpr size_t kMaxWindowOpens = 16;

}  // namespace

// The caller gets a reference only. The page ends through Destroy, which asks the profile to
// delete it.
WebContents& WebContents::Create(BrowserContext& context) {
  return context.engine_profile().CreatePage();
}

// The private constructor builds the members first, so the registry is handed a finished page and
// target.
EnginePage::EnginePage(EngineProfile& profile) : EnginePage(profile, Unattached()) {
  Engine::Get().targets().Attach(qt_page_, *target_);
}

// The order counts here: opening_ has to exist before the target is adopted, because
// TargetAttached hands the target to it only if it is set. The opener is held weakly, as it may go
// before this page does.
EnginePage::EnginePage(EngineProfile& profile, EnginePage& opener,
                       QWebEngineNewWindowRequest& request)
    : EnginePage(profile, Unattached()) {
  opener_ = opener.GetWeakPtr();
  PageOpening::Request opening{
      .opener = opener_,
      .url = ToGURL(request.requestedUrl()),
      .disposition = ToDisposition(request.destination()),
      .user_gesture = request.isUserInitiated(),
  };
  const QRect bounds = request.requestedGeometry();
  opening.bounds = {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
  opening_ = std::make_unique<PageOpening>(*this, std::move(opening));
  request.openIn(&qt_page_);
  Engine::Get().targets().Adopt(opener, *target_);
}

// Builds what both kinds of page share and leaves the target unregistered, since one kind attaches
// it and the other adopts it. The helpers receive the page while it is half built, so their
// constructors cannot use members declared after them, such as target_.
EnginePage::EnginePage(EngineProfile& profile, Unattached)
    : profile_(profile),
      qt_page_(profile.qt_profile(), *this),
      frames_(*this),
      view_(std::make_unique<PageView>(*this)),
      history_(std::make_unique<PageHistory>(*this)),
      navigations_(std::make_unique<NavigationTracker>(*this)),
      resources_(std::make_unique<ResourceTracker>(*this)),
      document_watcher_(std::make_unique<DocumentWatcher>(*this)),
      content_blocks_(std::make_unique<ContentBlocks>(*this)),
      target_(std::make_unique<DevToolsTarget>(Engine::Get().channel(), DevToolsTarget::Type::kPage,
                                               this)) {
  jobs_ = std::make_unique<PageJobs>();
  ConnectSignals();
  OnWebPreferencesChanged();
}

// User data goes while all members still stand. Members then go in reverse order, so qt_page_
// outlasts the view and the trackers; were it still connected, a signal on its way out would run a
// slot that uses them.
EnginePage::~EnginePage() {
  ClearUserData();
  qt_page_.disconnect();
}

// The flag is set before anyone is told, so an observer that calls Destroy again returns at once
// and RunInOrder takes no more tasks. Deletion is only requested, because this may run inside a
// slot of the page's own windowCloseRequested signal.
void EnginePage::Destroy() {
  if (std::exchange(is_being_destroyed_, true)) return;
  jobs_->CancelAll();
  NotifyObservers(&WebContentsObserver::WebContentsDestroyed);
  NotifyObservers(&WebContentsObserver::StopObserving);
  delegate_ = nullptr;
  profile_.DeletePageSoon(*this);
}

void EnginePage::ConnectSignals() {
  const auto on = [this](auto signal, auto slot) { QObject::connect(&qt_page_, signal, slot); };

  on(&QtPage::windowCloseRequested, [this] {
    if (opening_ && opening_->is_refused()) return Destroy();
    TellDelegate(&WebContentsDelegate::CloseContents);
  });
  on(&QtPage::loadProgress, [this](int percent) {
    RunInOrder([this, percent] { navigations_->ProgressChanged(percent / 100.0); });
  });
  on(&QtPage::linkHovered, [this, shown = QString()](const QString& url) mutable {
    // The slot remembers the last link, so one told twice in a row is passed on once. The cursor's
    // place is read now, as it may have moved by the time the delegate hears.
    if (std::exchange(shown, url) == url) return;
    TellDelegate([url, at = view_->mapFromGlobal(QCursor::pos())](auto& delegate) {
      delegate.UpdateTargetURL(ToGURL(QUrl(url)), {at.x(), at.y()});
    });
  });
  on(&QtPage::fullScreenRequested, [this](const QWebEngineFullScreenRequest& request) {
    RunInOrder([this, request] { FullScreenRequested(request); });
  });
  // Handled inside the signal, unlike its neighbours: the request is a QObject, which cannot be
  // copied into a later task.
  on(&QtPage::newWindowRequested,
     [this](QWebEngineNewWindowRequest& request) { NewWindowRequested(request); });
  on(&QtPage::contentsSizeChanged, [this](const QSizeF& size) {
    // Rounds up so that no part of the contents is cut off: 100.2 by 50 becomes 101 by 50.
    const gfx::Size rounded{static_cast<int>(std::ceil(size.width())),
                            static_cast<int>(std::ceil(size.height()))};
    RunInOrder(
        [this, rounded] { NotifyObservers(&WebContentsObserver::DidChangeContentsSize, rounded); });
  });
  // Only the way out of the discarded state is taken from Qt. Discard sets the flag itself, before
  // Qt's state changes.
  on(&QtPage::lifecycleStateChanged, [this](QtPage::LifecycleState state) {
    if (state != QtPage::LifecycleState::Discarded) is_discarded_ = false;
  });
  on(&QtPage::renderProcessTerminated, [this] {
    BecomeReady();  // If it was the first renderer, it will never answer.
    RunInOrder([this] { RenderProcessGone(); });
  });
}

// Qt asks for a page both for a script's window.open and for a link that is to open elsewhere,
// such as one clicked with Ctrl. Which it was shows only once the new page's target is there.
void EnginePage::NewWindowRequested(QWebEngineNewWindowRequest& request) {
  if (!is_being_destroyed_) profile_.AdoptPage(*this, request);
}

// Names leave in the order in which the Page.windowOpen events brought them, each once. An empty
// result means either that no call waits or that the call gave no name.
std::string EnginePage::TakeWindowName() {
  if (window_opens_.empty()) return {};
  std::string name = std::move(window_opens_.front().name);
  window_opens_.pop_front();
  return name;
}

void EnginePage::ResumeLoadingCreatedWebContents() {
  if (opening_) opening_->Resume();
}

// A page being destroyed stays in memory for a while and its weak pointer still locks, so the flag
// is checked too.
WebContents* EnginePage::GetOpener() const {
  EnginePage* const opener = opener_.lock().get();
  return opener && !opener->IsBeingDestroyed() ? opener : nullptr;
}

// The user agent goes to targets without frames as well; all the rest is for those with frames,
// the page's own and the remote ones alike.
void EnginePage::TargetAttached(DevToolsTarget& target) {
  SendUserAgent(target);
  if (!target.has_frames()) return;

  target.session().Send("Page.enable");
  // The renderer keeps what it sends from files and blobs only within the space for the bodies
  // that it receives, which we do not read.
  target.session().Send("Network.enable", {{"maxTotalBufferSize", PausedUpload::kMaxSize},
                                           {"maxResourceBufferSize", PausedUpload::kMaxSize}});
  // Qt's signal misses the first renderer, and one that follows a crash.
  if (&target == target_.get())
    target.On("Page.frameNavigated", [this](auto&) { UpdateRenderProcess(); });
  navigations_->Watch(target);
  resources_->Watch(target);
  document_watcher_->Watch(target);
  content_blocks_->Watch(target);
  // A privileged page that waits for a synchronous answer has not answered the user either.
  target.On("Page.javascriptDialogOpening", [this](const base::Value& event) {
    if (!TextAt(event, "message").starts_with(SyncReplies::kPromptPrefix)) view_->StopHangMonitor();
  });
  if (&target == target_.get() && opening_) opening_->TargetAttached(target);
  target.On("Page.windowOpen", [this](const base::Value& event) {
    // With 16 calls waiting, a 17th drops the oldest first, so the queue never grows past its
    // limit.
    if (window_opens_.size() == kMaxWindowOpens) window_opens_.pop_front();
    window_opens_.push_back({GURL(TextAt(event, "url")), TextAt(event, "windowName")});
  });
}

void EnginePage::RevealEarly() { view_->Reveal(); }

bool EnginePage::IsOnScreen() const {
  // A widget has no window handle until its native window is made, so null counts as not on
  // screen.
  const QWindow* const window = view_->window()->windowHandle();
  return window && window->isVisible();
}

// May be called repeatedly. The flag is tested again inside, because several calls can be waiting
// for the profile when the first of them runs.
void EnginePage::BecomeReady() {
  if (is_ready_) return;
  profile_.WhenSettled(lifetime_.Guard([this] {
    if (std::exchange(is_ready_, true)) return;
    view_->Reveal();
    // This goes ahead of the held tasks, so observers hear of the renderer before anything that
    // waited for it. is_ready_ must already be true, or RunInOrder would put the tasks back in the
    // queue.
    RunInOrder([this] { UpdateRenderProcess(); });
    for (base::Task& task : std::exchange(awaiting_ready_, {})) RunInOrder(std::move(task));
  }));
}

// Destruction is checked now and again when the round trip ends. A task dropped on the way is not
// reported, so one that owes somebody an answer needs another way to give it.
void EnginePage::RunInOrder(base::Task task) {
  if (is_being_destroyed_) return;
  if (!is_ready_) return awaiting_ready_.push_back(std::move(task));
  Engine::Get().AfterRoundTrip(lifetime_.Guard([this, task = std::move(task)] {
    if (!is_being_destroyed_) task();
  }));
}

// The delegate is looked up when the task runs, so one set meanwhile gets the call, and a cleared
// one is not touched.
void EnginePage::TellDelegate(std::function<void(WebContentsDelegate&)> call) {
  RunInOrder([this, call = std::move(call)] {
    if (delegate_) call(*delegate_);
  });
}

// Walks the tree breadth first over a vector that grows meanwhile, hence the index in place of an
// iterator. A page with child A, which has child B, gives page, A, B. A child without frames is
// left out with all below it.
std::vector<DevToolsTarget*> EnginePage::GetFrameTargets() {
  std::vector<DevToolsTarget*> targets{target_.get()};
  for (size_t i = 0; i < targets.size(); ++i) {
    for (const auto& [session_id, child] : targets[i]->children()) {
      if (child->has_frames()) targets.push_back(child.get());
    }
  }
  return targets;
}

// Qt gives 0 when there is no renderer. That is not passed on here, as it would count as a loss,
// which RenderProcessGone and DiscardNow report.
void EnginePage::UpdateRenderProcess() {
  if (const int process_id = qt_page_.renderProcessPid()) RenderProcessChanged(process_id);
}

// From 0 to 41, observers hear Created and Ready; from 41 to 57, Created and Ready for the new
// one, then Deleted for 41; from 57 to 0, Deleted alone. An unchanged id does nothing, so this may
// be called at each navigation.
void EnginePage::RenderProcessChanged(int process_id) {
  const int previous_id = std::exchange(render_process_id_, process_id);
  if (process_id == previous_id) return;
  if (process_id != 0) {
    is_crashed_ = false;
    NotifyObservers(&WebContentsObserver::RenderViewCreated, process_id);
    NotifyObservers(&WebContentsObserver::RenderViewReady);
  }
  if (previous_id != 0) NotifyObservers(&WebContentsObserver::RenderViewDeleted, previous_id);
}

// Observers hear RenderViewDeleted before RenderProcessGone, with IsCrashed already true. The id
// is now 0, so the next renderer counts as new and clears is_crashed_.
void EnginePage::RenderProcessGone() {
  is_crashed_ = true;
  view_->RendererGone();
  RenderProcessChanged(0);
  navigations_->DocumentLost(target_->id());
  NotifyObservers(&WebContentsObserver::RenderProcessGone);
}

void EnginePage::FullScreenRequested(QWebEngineFullScreenRequest request) {
  if (!request.toggleOn()) {
    request.accept();
    if (delegate_ && delegate_->IsFullscreenForTabOrPending())
      delegate_->ExitFullscreenModeForTab();
    return;
  }
  if (!delegate_) return request.reject();
  // The request is captured by value, since the delegate may answer long after this call.
  delegate_->RequestFullscreenPermission(lifetime_.Guard([this, request](bool allowed) mutable {
    // The delegate enters before the request is accepted, so the state asked for below tells
    // whether it really did. A refusal, or a delegate gone meanwhile, leads to ExitFullscreen.
    if (allowed && delegate_) delegate_->EnterFullscreenModeForTab();
    // A page whose request Qt rejects waits for ever, and can never ask again. So one that is
    // refused enters, within its view, and leaves at once.
    request.accept();
    if (!delegate_ || !delegate_->IsFullscreenForTabOrPending()) ExitFullscreen();
  }));
}

void EnginePage::WatchDraggableRegions() { document_watcher_->WatchDraggableRegions(); }

void EnginePage::ExitFullscreen() {
  RunInOrder([this] { qt_page_.triggerAction(QtPage::ExitFullScreen); });
}

// Qt's RequestClose lets the page's beforeunload handler speak first, and windowCloseRequested
// then brings the delegate in. A crashed page has no renderer to ask, so the delegate is told
// directly.
void EnginePage::ClosePage() {
  RunInOrder([this] {
    if (!is_crashed_) return qt_page_.triggerAction(QtPage::RequestClose);
    if (delegate_) delegate_->CloseContents();
  });
}

void EnginePage::Stop() {
  // Done at once, because the rest may sit in awaiting_ready_ until the page is ready.
  history_->DropUnstartedLoad();
  RunInOrder([this] {
    qt_page_.triggerAction(QtPage::Stop);
    for (DevToolsTarget* target : GetFrameTargets()) {
      if (target != target_.get()) StopRemoteFrame(*target);
    }
  });
}

void EnginePage::SetRequestsBlocked(bool blocked) { history_->SetLoadsHeld(blocked); }

// The field is set first, as SendUserAgent reads it, and targets that attach later get it from
// there too. An empty string ends the override and brings back the content client's user agent.
void EnginePage::SetUserAgentOverride(std::string user_agent) {
  user_agent_override_ = std::move(user_agent);
  for (DevToolsTarget* target : GetFrameTargets()) SendUserAgent(*target);
}

// The profile's user agent reaches only the documents that Qt itself has loaded.
void EnginePage::SendUserAgent(DevToolsTarget& target) const {
  const std::string user_agent =
      user_agent_override_.empty() ? GetContentClient().GetUserAgent() : user_agent_override_;
  target.session().Send("Network.setUserAgentOverride", {{"userAgent", user_agent}});
}

void EnginePage::OnWebPreferencesChanged() {
  // Starts from the defaults each time, so nothing that an earlier call set lingers.
  WebPreferences preferences;
  GetBrowserClient().OverrideWebkitPrefs(*this, preferences);
  ApplyWebPreferences(preferences, qt_page_);
  preferences_ = std::move(preferences);
}

void EnginePage::SetAcceptLanguages(const std::string& languages) {
  profile_.SetAcceptLanguages(languages);
}

// Each level multiplies by 1.2: level 0 gives 1, level 2 gives 1.44. Level 10 would give about
// 6.19 and is held to 5, so GetZoomLevel then answers about 8.83, not 10.
void EnginePage::SetZoomLevel(double level) {
  // Qt ignores a factor beyond these limits.
  qt_page_.setZoomFactor(std::clamp(std::pow(1.2, level), 0.25, 5.0));
}

double EnginePage::GetZoomLevel() const { return std::log(qt_page_.zoomFactor()) / std::log(1.2); }

void EnginePage::SetPageScaleFactor(double factor) {
  session().Send("Emulation.setPageScaleFactor", {{"pageScaleFactor", factor}});
}

BrowserContext& EnginePage::GetBrowserContext() const { return profile_.context(); }

NavigationController& EnginePage::GetController() { return *history_; }

ui::View& EnginePage::GetView() { return view_->view(); }

GURL EnginePage::GetURL() const {
  const NavigationEntry* const entry = history_->GetVisibleEntry();
  return entry ? entry->GetVirtualURL() : GURL();
}

// The pending entry serves only until something has been committed, so a title does not change
// just because a new navigation has begun.
std::string EnginePage::GetTitle() const {
  const NavigationEntry* entry = history_->GetLastCommittedEntry();
  if (!entry) entry = history_->GetPendingEntry();
  return entry ? entry->GetTitleForDisplay() : "";
}

SecurityState EnginePage::GetSecurityState() const { return resources_->security_state(); }

bool EnginePage::IsLoading() const {
  return navigations_->is_loading() || history_->GetPendingEntry();
}

bool EnginePage::IsLoadingMainFrame() const {
  return IsWaitingForResponse() || frames_.main_frame().load.is_document_loading;
}

bool EnginePage::IsWaitingForResponse() const {
  return frames_.main_frame().load.navigation || history_->GetPendingEntry();
}

void EnginePage::Focus() { view_->setFocus(); }

void EnginePage::Blur() {
  if (HasFocus()) view_->clearFocus();
}

bool EnginePage::HasFocus() const { return view_->hasFocus(); }

void EnginePage::WasShown() {
  is_hidden_ = false;
  RunInOrder([this] { qt_page_.setVisible(true); });
  NotifyObservers(&WebContentsObserver::OnVisibilityChanged, true);
}

void EnginePage::WasHidden() {
  is_hidden_ = true;
  RunInOrder([this] {
    // Checked when the task runs: a WasShown that came meanwhile, or a view still visible, keeps
    // Qt's page visible.
    if (is_hidden_ && !view_->isVisible()) qt_page_.setVisible(false);
  });
  NotifyObservers(&WebContentsObserver::OnVisibilityChanged, false);
}

// True means that the discard has begun or was done before. DiscardNow may still find that Qt kept
// the page, and then clears the flag.
bool EnginePage::Discard() {
  if (is_discarded_) return true;
  if (is_being_destroyed_ || is_crashed_ || !is_ready_) return false;
  if (agent_hosts_ > 0 || qt_page_.devToolsPage() || qt_page_.inspectedPage()) return false;
  // A navigation that the engine would drop unannounced.
  if (IsWaitingForResponse()) return false;
  // An index below 0 means that nothing was committed, so there would be nothing to load again
  // later.
  if (history_->GetLastCommittedEntryIndex() < 0 ||
      IsPrivilegedAlias(ToEngineUrl(GetLastCommittedURL().spec())))
    return false;
  is_discarded_ = true;
  // What is sent meanwhile waits for the page's next target.
  is_ready_ = false;
  Engine::Get().targets().Replace(*target_,
                                  [this] { return !is_being_destroyed_ && DiscardNow(); });
  return true;
}

void EnginePage::RestoreHistory(const QByteArray& history) {
  // Qt makes the engine's page anew for it.
  is_ready_ = false;
  // The old document is reported lost before the stream is read, because reading it into Qt's
  // history starts the new load.
  Engine::Get().targets().Replace(*target_, [this, history] {
    navigations_->DocumentLost(frames_.main_frame().id);
    QDataStream in(history);
    in >> *qt_page_.history();
    return true;
  });
}

bool EnginePage::DiscardNow() {
  const int process_id = render_process_id_;
  // The engine keeps a page that is shown.
  qt_page_.setVisible(false);
  qt_page_.setLifecycleState(QtPage::LifecycleState::Discarded);
  // Qt may refuse the change, so the state is read back, and the caller learns whether the
  // engine's page really went.
  const bool discarded = qt_page_.lifecycleState() == QtPage::LifecycleState::Discarded;
  if (discarded) {
    navigations_->DocumentLost(frames_.main_frame().id);
    if (process_id) RenderProcessChanged(0);
  } else {
    is_discarded_ = false;
  }
  // Undoes the hiding above for a page that should be seen. In Qt, showing a discarded page makes
  // it active and loads it again.
  if (!is_hidden_ && view_->isVisible()) qt_page_.setVisible(true);
  return discarded;
}

}  // namespace content
