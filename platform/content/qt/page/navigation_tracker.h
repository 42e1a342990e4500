#pragma once

#include <memory>
#include <string>

#include "platform/base/values.h"
#include "platform/content/qt/page/frame_tree.h"

namespace content {

class DevToolsTarget;

// Turns the protocol's frame and document events, from all of a page's targets, into its frame
// tree and the observers' navigations and loads.
//
// An observer may run a nested loop in which further events arrive, so no frame is used after a
// notification.
class NavigationTracker {
 public:
  explicit NavigationTracker(EnginePage& page) : page_(page) {}

  void Watch(DevToolsTarget& target);

  void ReportRefusedLoad(const GURL& url, int net_error);
  void ProgressChanged(double progress);
  // The frame's renderer has gone.
  void DocumentLost(const std::string& frame_id);

  // Tells the observers if the page has stopped loading.
  void UpdateLoading();
  bool is_loading() const { return is_loading_; }

 private:
  using Navigation = std::shared_ptr<NavigationHandle>;

  void WatchFrames(DevToolsTarget& target);
  void WatchRequests(DevToolsTarget& target);
  void WatchBeforeUnload(DevToolsTarget& target);

  // Protocol events.
  void NavigationRequested(EngineFrame& frame, const base::Value& event);
  void RequestWillBeSent(EngineFrame& frame, const base::Value& event);
  void LoadingFailed(const base::Value& event);
  void FrameNavigated(const base::Value& event);
  void NavigatedWithinDocument(EngineFrame& frame, const base::Value& event);
  void LifecycleEvent(EngineFrame& frame, const base::Value& event);
  void FrameStoppedLoading(EngineFrame& frame);

  // Answers the navigations that this cuts short.
  std::vector<Navigation> RemoveChildren(EngineFrame& frame);
  void RemoveFrame(EngineFrame& frame);

  Navigation MakeNavigation(EngineFrame& frame, const GURL& url);
  void Start(const Navigation& navigation);
  void Commit(const std::string& frame_id, const Navigation& navigation);
  void Abort(const Navigation& navigation, int net_error);
  void Finish(const Navigation& navigation);
  void ReportFirstPaint();

  EnginePage& page_;
  bool is_loading_ = false;
  double progress_ = 0;
  bool awaits_first_paint_ = false;
  bool is_asking_to_unload_ = false;
};

}  // namespace content
