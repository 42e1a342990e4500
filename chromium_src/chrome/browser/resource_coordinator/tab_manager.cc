/*
 * Discards tabs on request, or one for each notice of memory pressure, and notes it in a
 * DiscardData attached to the page. Questions about a page do not create that record; a page
 * without one counts as open to automatic discard. DiscardTab chooses a tab and leaves the work to
 * DiscardWebContents, which sets the flag only once the engine has agreed.
 */
#include "chromium_src/chrome/browser/resource_coordinator/tab_manager.h"

#include "chromium_src/chrome/browser/ui/browser_list.h"
#include "chromium_src/chrome/browser/ui/window_browser.h"
#include "halvek/browser/guest_view/guest_view_base.h"
#include "halvek/browser/tabs/tab_helper.h"
#include "platform/base/memory_pressure.h"
#include "platform/content/web_contents.h"

TabManager::TabManager()
    : memory_pressure_(base::MemoryPressureListeners().Add([this] { DiscardTab(); })) {}

TabManager::DiscardData& TabManager::GetDiscardData(content::WebContents& contents) {
  if (DiscardData* const data = contents.GetUserData<DiscardData>()) return *data;
  return contents.SetUserData(std::make_unique<DiscardData>());
}

// Also makes the tab open to automatic discard again, as every field returns to its default.
void TabManager::ResetDiscardData(content::WebContents& contents) { GetDiscardData(contents) = {}; }

bool TabManager::DiscardWebContents(content::WebContents& contents) {
  if (contents.IsBeingDestroyed() || !contents.Discard()) return false;
  GetDiscardData(contents).is_discarded = true;
  return true;
}

bool TabManager::IsTabDiscarded(const content::WebContents& contents) const {
  const DiscardData* const data = contents.GetUserData<DiscardData>();
  // The engine's own answer counts too, for a page that was discarded without this manager.
  return (data && data->is_discarded) || contents.IsDiscarded();
}

void TabManager::SetTabAutoDiscardable(content::WebContents& contents, bool auto_discardable) {
  GetDiscardData(contents).is_auto_discardable = auto_discardable;
}

// Tries the oldest window first and each strip from its start, not the least recently used tab.
// The active tab of every window is spared.
content::WebContents* TabManager::DiscardTab() {
  for (WindowBrowser* browser : BrowserList::GetInstance().browsers()) {
    TabStripModel& tabs = browser->tab_strip_model();
    for (int index = 0; index < tabs.count(); ++index) {
      content::WebContents& contents = *tabs.GetWebContentsAt(index);
      const DiscardData* const data = contents.GetUserData<DiscardData>();
      if (index == tabs.active_index() || (data && !data->is_auto_discardable) ||
          IsTabDiscarded(contents))
        continue;
      // When the engine refuses, the search goes on with the next tab.
      if (DiscardWebContents(contents)) return &contents;
    }
  }
  return nullptr;
}

content::WebContents* TabManager::CreateReplacementWebContents(TabStripModel& model,
                                                               content::WebContents& contents) {
  const halvek::GuestViewBase* const guest = halvek::GuestViewBase::FromWebContents(&contents);
  content::WebContents* const owner = guest ? guest->owner_web_contents() : nullptr;
  // Only checks that the page is in `model`; putting the new page into the strip is left to the
  // caller.
  if (!owner || model.GetIndexOfWebContents(&contents) == TabStripModel::kNoTab) return nullptr;
  return halvek::TabHelper::CreateWebViewContents(*owner, contents.GetBrowserContext());
}
