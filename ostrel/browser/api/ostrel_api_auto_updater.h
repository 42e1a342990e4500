#pragma once

#include <map>
#include <string>

#include "ostrel/browser/api/event_emitter.h"
#include "ostrel/browser/window_list_observer.h"

namespace ostrel::api {

// The shape of an updater of the application. On Linux the system's package manager updates
// applications, so the native updater does nothing: the feed is not kept, checks find nothing and
// no update event comes. Only "quitAndInstall" acts: it closes every window first.
class AutoUpdater final : public EventEmitter<AutoUpdater>, private WindowListObserver {
 public:
  static constexpr char kClassName[] = "AutoUpdater";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static vexbind::Handle<AutoUpdater> Create(v8::Isolate* isolate);

  ~AutoUpdater() override;

 private:
  void SetFeedURL(vexbind::Arguments& arguments);
  void QuitAndInstall();

  // WindowListObserver:
  void OnWindowAllClosed() override { QuitAndInstall(); }

  bool observing_windows_ = false;
};

}  // namespace ostrel::api
