#include "platform/content/qt/page/navigation_tracker.h"

#include <algorithm>

#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/network/scheme_handler.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/page_history.h"
#include "platform/content/qt/page/resource_tracker.h"
#include "platform/net/net_errors.h"

namespace content {
namespace {

using Observer = WebContentsObserver;

template <typename Predicate>
EngineFrame* FindFrameIf(EngineFrame& frame, Predicate matches) {
  if (matches(frame.load)) return &frame;
  for (const auto& child : frame.children) {
    if (EngineFrame* const found = FindFrameIf(*child, matches)) return found;
  }
  return nullptr;
}

GURL UrlWithFragment(const base::Value& object) {
  return GURL(UrlAt(object, "url").spec() + TextAt(object, "urlFragment"));
}

}  // namespace

void NavigationTracker::Watch(DevToolsTarget& target) {
  if (target.type() == DevToolsTarget::Type::kPage) {
    page_.frames().SetMainFrameId(target.id());
    WatchBeforeUnload(target);
  } else if (EngineFrame* const frame = page_.frames().Find(target.id())) {
    frame->load.is_remote = true;
    target.On("Inspector.targetCrashed", [this, &target](auto&) { DocumentLost(target.id()); });
  }
  WatchFrames(target);
  WatchRequests(target);

  const auto on = [&](const char* name, auto handler) {
    target.On(name, [this, handler](const base::Value& event) {
      if (EngineFrame* frame = page_.frames().Find(TextAt(event, "frameId")))
        (this->*handler)(*frame, event);
    });
  };
  on("Page.frameRequestedNavigation", &NavigationTracker::NavigationRequested);
  on("Network.requestWillBeSent", &NavigationTracker::RequestWillBeSent);
  on("Page.navigatedWithinDocument", &NavigationTracker::NavigatedWithinDocument);
  on("Page.lifecycleEvent", &NavigationTracker::LifecycleEvent);
  target.On("Page.frameStoppedLoading", [this, &target](const base::Value& event) {
    EngineFrame* const frame = page_.frames().Find(TextAt(event, "frameId"));
    // The process that a frame has just left says so too.
    if (frame && (!frame->load.is_remote || frame->id == target.id())) FrameStoppedLoading(*frame);
  });
  target.On("Page.frameNavigated", std::bind_front(&NavigationTracker::FrameNavigated, this));
  target.session().Send("Page.setLifecycleEventsEnabled", {{"enabled", true}});
}

void NavigationTracker::WatchFrames(DevToolsTarget& target) {
  FrameTree& frames = page_.frames();
  target.On("Page.frameAttached", [&frames](const base::Value& event) {
    if (EngineFrame* const known = frames.Find(TextAt(event, "frameId"))) {
      known->load.is_remote = false;
    } else if (EngineFrame* const parent = frames.Find(TextAt(event, "parentFrameId"))) {
      frames.Add(TextAt(event, "frameId"), *parent);
    }
  });
  target.On("Page.frameDetached", [this, &frames](const base::Value& event) {
    EngineFrame* const frame = frames.Find(TextAt(event, "frameId"));
    if (frame && frame->parent && TextAt(event, "reason") != "swap") RemoveFrame(*frame);
  });
  // That is all we hear of a remote frame's end, but also of its return to the parent's process.
  target.On("Target.detachedFromTarget", [this, &frames](const base::Value& event) {
    EngineFrame* const frame = frames.Find(TextAt(event, "targetId"));
    if (frame && frame->load.is_remote && !frame->load.navigation) RemoveFrame(*frame);
  });
}

void NavigationTracker::WatchRequests(DevToolsTarget& target) {
  target.On("Network.responseReceived", [this](const base::Value& event) {
    EngineFrame* const frame = page_.frames().Find(TextAt(event, "frameId"));
    if (frame && frame->load.navigation && frame->load.loader_id == TextAt(event, "requestId"))
      frame->load.navigation->response_headers = ToResponseHeaders(base::At(event, "response"));
  });
  target.On("Network.loadingFailed", std::bind_front(&NavigationTracker::LoadingFailed, this));
}

void NavigationTracker::WatchBeforeUnload(DevToolsTarget& target) {
  target.On("Page.javascriptDialogOpening", [this](const base::Value& event) {
    is_asking_to_unload_ = TextAt(event, "type") == "beforeunload";
  });
  target.On("Page.javascriptDialogClosed", [this](const base::Value& event) {
    if (!std::exchange(is_asking_to_unload_, false) || IsTrueAt(event, "result")) return;
    page_.history().DropUnstartedLoad();
    page_.NotifyObservers(&Observer::BeforeUnloadDialogCancelled);
  });
}

void NavigationTracker::NavigationRequested(EngineFrame& frame, const base::Value& event) {
  if (TextAt(event, "disposition") != "currentTab") return;
  const std::string reason = TextAt(event, "reason");
  frame.load.requested = reason.starts_with("formSubmission") ? PageTransition::kFormSubmit
                         : reason == "reload"                 ? PageTransition::kReload
                                                              : PageTransition::kLink;
}

void NavigationTracker::RequestWillBeSent(EngineFrame& frame, const base::Value& event) {
  const std::string loader_id = TextAt(event, "loaderId");
  if (TextAt(event, "type") != "Document" || TextAt(event, "requestId") != loader_id) return;
  const base::Value& request = base::At(event, "request");

  const bool is_redirect = frame.load.navigation && frame.load.loader_id == loader_id;
  Navigation superseded;
  if (is_redirect) {
    frame.load.navigation->redirect_chain.push_back(UrlWithFragment(request));
  } else {
    superseded =
        std::exchange(frame.load.navigation, MakeNavigation(frame, UrlWithFragment(request)));
    frame.load.loader_id = loader_id;
    frame.load.navigation->has_user_gesture = IsTrueAt(event, "hasUserGesture");
  }
  const Navigation navigation = frame.load.navigation;
  navigation->is_post = TextAt(request, "method") == "POST";
  navigation->referrer = UrlAt(base::At(request, "headers"), "Referer");

  if (superseded) Abort(superseded, net::ERR_ABORTED);
  if (!is_redirect) Start(navigation);
}

void NavigationTracker::LoadingFailed(const base::Value& event) {
  if (TextAt(event, "type") != "Document") return;
  EngineFrame* const frame =
      FindFrameIf(page_.frames().main_frame(), [id = TextAt(event, "requestId")](const auto& load) {
        return load.navigation && load.loader_id == id;
      });
  if (!frame) return;

  // If it was we who failed the request, the error is known more exactly already.
  int& known_error = frame->load.navigation->net_error;
  if (known_error == net::OK) known_error = net::ErrorFromString(TextAt(event, "errorText"));
  const int error = known_error;
  // For any other error, an error page is about to commit.
  if (error != net::ERR_ABORTED) return;
  Abort(std::exchange(frame->load.navigation, nullptr), error);
  UpdateLoading();
}

void NavigationTracker::FrameNavigated(const base::Value& event) {
  const base::Value& document = base::At(event, "frame");
  const std::string frame_id = TextAt(document, "id");
  EngineFrame* const frame = page_.frames().Find(frame_id);
  if (!frame) return;

  const bool is_error_page = document.contains("unreachableUrl");
  // A document such as about:blank comes without a request; an error page, with an id of its own.
  const bool has_started =
      frame->load.navigation && (frame->load.loader_id == TextAt(document, "loaderId") ||
                                 (is_error_page && frame->load.navigation->net_error != net::OK));
  const Navigation navigation =
      has_started ? std::exchange(frame->load.navigation, nullptr)
                  : MakeNavigation(*frame, is_error_page ? UrlAt(document, "unreachableUrl")
                                                         : UrlWithFragment(document));
  const std::vector<Navigation> orphans = RemoveChildren(*frame);

  const GURL previous_url = frame->url;
  const bool was_cut_short = std::exchange(frame->load.awaits_load_event, !is_error_page);
  frame->load.is_document_loading = frame->load.awaits_dom_content = true;
  if (frame->is_main_frame()) awaits_first_paint_ = true;

  const bool is_main_frame = navigation->is_in_main_frame();
  for (const Navigation& orphan : orphans) Abort(orphan, net::ERR_ABORTED);
  if (was_cut_short)
    page_.NotifyObservers(&Observer::DidFailLoad, previous_url, is_main_frame, net::ERR_ABORTED);
  if (!has_started) Start(navigation);

  navigation->is_error_page = is_error_page;
  if (is_error_page && navigation->net_error == net::OK) navigation->net_error = net::ERR_FAILED;
  Commit(frame_id, navigation);
  if (is_error_page) {
    page_.NotifyObservers(&Observer::DidFailLoad, navigation->url(), is_main_frame,
                          navigation->net_error);
  }
  if (is_main_frame) page_.NotifyObservers(&Observer::DocumentAvailableInMainFrame);
}

void NavigationTracker::NavigatedWithinDocument(EngineFrame& frame, const base::Value& event) {
  const Navigation navigation = MakeNavigation(frame, UrlAt(event, "url"));
  navigation->is_same_document = true;
  navigation->is_renderer_initiated = true;
  Start(navigation);
  Commit(TextAt(event, "frameId"), navigation);
  UpdateLoading();
}

void NavigationTracker::LifecycleEvent(EngineFrame& frame, const base::Value& event) {
  const std::string name = TextAt(event, "name");
  const bool is_main_frame = frame.is_main_frame();
  const GURL url = frame.url;
  // A document with nothing to fetch reports these two the wrong way round.
  const bool has_content = (name == "DOMContentLoaded" || name == "load") &&
                           std::exchange(frame.load.awaits_dom_content, false);
  const bool has_loaded = name == "load" && std::exchange(frame.load.awaits_load_event, false);

  if (is_main_frame) page_.history().FlushTitles();
  if (has_content) page_.NotifyObservers(&Observer::DOMContentLoaded, is_main_frame);
  if (has_loaded && is_main_frame)
    page_.NotifyObservers(&Observer::DocumentOnLoadCompletedInMainFrame);
  if (has_loaded) page_.NotifyObservers(&Observer::DidFinishLoad, url, is_main_frame);
  if (name == "firstContentfulPaint" && is_main_frame) ReportFirstPaint();
}

void NavigationTracker::FrameStoppedLoading(EngineFrame& frame) {
  const bool is_main_frame = frame.is_main_frame();
  frame.load.is_document_loading = false;
  if (std::exchange(frame.load.awaits_load_event, false))
    page_.NotifyObservers(&Observer::DidFailLoad, GURL(frame.url), is_main_frame, net::ERR_ABORTED);
  // A page that is hidden or blank paints nothing, but is now as ready as it will be.
  if (is_main_frame) ReportFirstPaint();
  UpdateLoading();
}

std::vector<NavigationTracker::Navigation> NavigationTracker::RemoveChildren(EngineFrame& frame) {
  std::vector<Navigation> orphans;
  for (const auto& child : frame.children) {
    std::ranges::move(RemoveChildren(*child), std::back_inserter(orphans));
    if (child->load.navigation) orphans.push_back(child->load.navigation);
  }
  page_.frames().RemoveChildren(frame);
  return orphans;
}

void NavigationTracker::RemoveFrame(EngineFrame& frame) {
  std::vector<Navigation> orphans = RemoveChildren(frame);
  if (frame.load.navigation) orphans.push_back(frame.load.navigation);
  page_.frames().Remove(frame);
  for (const Navigation& orphan : orphans) Abort(orphan, net::ERR_ABORTED);
  UpdateLoading();
}

void NavigationTracker::ReportRefusedLoad(const GURL& url, int net_error) {
  const Navigation navigation = MakeNavigation(page_.frames().main_frame(), url);
  navigation->is_renderer_initiated = false;
  Start(navigation);
  Abort(navigation, net_error);
  UpdateLoading();
}

void NavigationTracker::DocumentLost(const std::string& frame_id) {
  EngineFrame* const frame = page_.frames().Find(frame_id);
  if (!frame) return;
  frame->load.is_document_loading = frame->load.awaits_load_event = false;
  for (const Navigation& orphan : RemoveChildren(*frame)) Abort(orphan, net::ERR_ABORTED);
  UpdateLoading();
}

NavigationTracker::Navigation NavigationTracker::MakeNavigation(EngineFrame& frame,
                                                                const GURL& url) {
  const std::optional<PageTransition> requested = std::exchange(frame.load.requested, {});
  return Navigation(new NavigationHandle{
      .web_contents = &page_,
      .frame_tree_node_id = frame.node_id,
      .parent_frame_tree_node_id = frame.parent ? frame.parent->node_id : -1,
      .is_parent_main_frame = frame.parent && frame.parent->is_main_frame(),
      .redirect_chain = {url},
      .transition =
          frame.parent ? PageTransition::kAutoSubframe : requested.value_or(PageTransition::kLink),
      .reload_type = requested == PageTransition::kReload ? ReloadType::kNormal : ReloadType::kNone,
      .is_renderer_initiated = requested || frame.parent,
      .is_external_protocol = IsExternalScheme(page_.profile(), url.scheme()),
  });
}

void NavigationTracker::Start(const Navigation& navigation) {
  page_.history().NavigationStarted(*navigation);
  if (!navigation->is_same_document && !std::exchange(is_loading_, true))
    page_.NotifyObservers(&Observer::DidStartLoading);
  page_.NotifyObservers(&Observer::DidStartNavigation, *navigation);
}

void NavigationTracker::Commit(const std::string& frame_id, const Navigation& navigation) {
  navigation->has_committed = true;
  navigation->previous_url = page_.GetLastCommittedURL();
  if (EngineFrame* const frame = page_.frames().Find(frame_id)) frame->url = navigation->url();
  page_.history().NavigationCommitted(*navigation);
  page_.history().NavigationFinished(*navigation);

  if (navigation->is_in_main_frame() || navigation->has_subframe_entry_committed) {
    page_.NotifyObservers(
        &Observer::NavigationEntryCommitted,
        LoadCommittedDetails{page_.GetLastCommittedURL(), navigation->is_same_document,
                             navigation->did_replace_entry});
  }
  Finish(navigation);
}

void NavigationTracker::Abort(const Navigation& navigation, int net_error) {
  navigation->net_error = net_error;
  page_.history().NavigationFinished(*navigation);
  Finish(navigation);
}

void NavigationTracker::Finish(const Navigation& navigation) {
  page_.NotifyObservers(&Observer::DidFinishNavigation, *navigation);
  navigation->lifetime.Invalidate();
}

void NavigationTracker::ReportFirstPaint() {
  if (std::exchange(awaits_first_paint_, false))
    page_.NotifyObservers(&Observer::DidFirstVisuallyNonEmptyPaint);
}

void NavigationTracker::UpdateLoading() {
  if (!is_loading_ || page_.history().GetPendingEntry()) return;
  is_loading_ = FindFrameIf(page_.frames().main_frame(), [](const auto& load) {
    return load.navigation || load.is_document_loading;
  });
  if (is_loading_) return;
  // Qt's last word on progress would come too late.
  if (WebContentsDelegate* const delegate = page_.GetDelegate(); delegate && progress_ < 1)
    delegate->LoadProgressChanged(1);
  progress_ = 0;
  page_.NotifyObservers(&Observer::DidStopLoading);
}

void NavigationTracker::ProgressChanged(double progress) {
  if (!is_loading_ || std::exchange(progress_, progress) == progress) return;
  if (WebContentsDelegate* const delegate = page_.GetDelegate())
    delegate->LoadProgressChanged(progress);
}

}  // namespace content
