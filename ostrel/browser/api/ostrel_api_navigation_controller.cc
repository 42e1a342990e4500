#include "ostrel/browser/api/ostrel_api_navigation_controller.h"

#include "ostrel/common/vexbind_converters/content_converter.h"
#include "platform/content/web_contents.h"

namespace ostrel::api {

void NavigationController::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  using Self = NavigationController;
  prototype.SetMethod("isValid", &Self::IsValid)
      .SetMethod("getActiveEntry", &Self::GetActiveEntry)
      .SetMethod("getVisibleEntry", &Self::GetVisibleEntry)
      .SetMethod("getLastCommittedEntry", &Self::GetLastCommittedEntry)
      .SetMethod("getPendingEntry", &Self::GetPendingEntry)
      .SetMethod("getTransientEntry", &Self::GetTransientEntry)
      .SetMethod("getEntryAtIndex", &Self::GetEntryAtIndex)
      .SetMethod("getEntryAtOffset", &Self::GetEntryAtOffset)
      .SetMethod("getEntryCount", &Self::GetEntryCount)
      .SetMethod("getCurrentEntryIndex", &Self::GetCurrentEntryIndex)
      .SetMethod("getLastCommittedEntryIndex", &Self::GetLastCommittedEntryIndex)
      .SetMethod("getPendingEntryIndex", &Self::GetPendingEntryIndex)
      .SetMethod("canGoBack", &Self::CanGoBack)
      .SetMethod("canGoForward", &Self::CanGoForward)
      .SetMethod("canGoToOffset", &Self::CanGoToOffset)
      .SetMethod("canViewSource", &Self::CanViewSource)
      .SetMethod("needsReload", &Self::NeedsReload)
      .SetMethod("isInitialNavigation", &Self::IsInitialNavigation)
      // The two differ only for a cloned or restored page.
      .SetMethod("isInitialBlankNavigation", &Self::IsInitialNavigation)
      .SetMethod("removeEntryAtIndex", &Self::RemoveEntryAtIndex);
}

vexbind::Handle<NavigationController> NavigationController::Create(
    v8::Isolate* isolate, content::NavigationController& controller) {
  return Init(isolate, std::make_unique<NavigationController>(controller.GetWebContents()));
}

bool NavigationController::IsValid() const {
  return web_contents() && !web_contents()->IsBeingDestroyed();
}

content::NavigationController& NavigationController::controller() const {
  if (!IsValid()) throw vexbind::Error("navigation controller is no longer valid");
  return web_contents()->GetController();
}

// Such an entry stands for an interstitial page, and this engine shows none.
NavigationController::Entry NavigationController::GetTransientEntry() const {
  controller();
  return nullptr;
}

bool NavigationController::CanViewSource() const {
  const Entry entry = GetVisibleEntry();
  return entry && entry->page_type == content::PageType::kNormal && !entry->is_view_source;
}

bool NavigationController::RemoveEntryAtIndex(vexbind::Arguments& args) {
  const int last = GetEntryCount() - 1;
  if (args.Length() != 1) throw vexbind::Error("Wrong number of arguments");
  const std::optional<int> index = args.GetNext<int>();
  if (!index) throw vexbind::Error("`index` is a required field");
  if (*index < 0) throw vexbind::Error("`index` must be greater than 0");
  if (*index > last) throw vexbind::Error("`index` must be less than " + std::to_string(last));
  return controller().RemoveEntryAtIndex(*index);
}

}  // namespace ostrel::api
