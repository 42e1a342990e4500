#pragma once

#include "platform/content/navigation_controller.h"
#include "platform/content/web_contents_observer.h"
#include "vexbind/wrappable.h"

namespace ostrel::api {

// A script's view of a page's history. It turns invalid when the page goes.
class NavigationController : public vexbind::Wrappable<NavigationController>,
                             private content::WebContentsObserver {
 public:
  static constexpr char kClassName[] = "NavigationController";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static vexbind::Handle<NavigationController> Create(v8::Isolate* isolate,
                                                      content::NavigationController& controller);

  explicit NavigationController(content::WebContents& page) : WebContentsObserver(&page) {}

 private:
  using Entry = const content::NavigationEntry*;

  // Throws when the wrapper is invalid.
  content::NavigationController& controller() const;

  bool IsValid() const;
  Entry GetActiveEntry() const { return controller().GetActiveEntry(); }
  Entry GetVisibleEntry() const { return controller().GetVisibleEntry(); }
  Entry GetLastCommittedEntry() const { return controller().GetLastCommittedEntry(); }
  Entry GetPendingEntry() const { return controller().GetPendingEntry(); }
  Entry GetTransientEntry() const;
  Entry GetEntryAtIndex(int index) const { return controller().GetEntryAtIndex(index); }
  Entry GetEntryAtOffset(int offset) const { return controller().GetEntryAtOffset(offset); }
  int GetEntryCount() const { return controller().GetEntryCount(); }
  int GetCurrentEntryIndex() const { return controller().GetCurrentEntryIndex(); }
  int GetLastCommittedEntryIndex() const { return controller().GetLastCommittedEntryIndex(); }
  int GetPendingEntryIndex() const { return controller().GetPendingEntryIndex(); }
  bool CanGoBack() const { return CanGoToOffset(-1); }
  bool CanGoForward() const { return CanGoToOffset(1); }
  bool CanGoToOffset(int offset) const { return controller().CanGoToOffset(offset); }
  bool CanViewSource() const;
  bool NeedsReload() const { return controller().NeedsReload(); }
  bool IsInitialNavigation() const { return controller().IsInitialNavigation(); }
  bool RemoveEntryAtIndex(vexbind::Arguments& args);
};

}  // namespace ostrel::api
