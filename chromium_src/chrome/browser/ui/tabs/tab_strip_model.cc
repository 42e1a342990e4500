/*
 * Keeps one window's row of tabs and the index of the active one. Each change is made first and
 * notified after, so observers can read the new state from the model. The changes keep pinned tabs
 * in front, and the active index at a real tab, or at kNoTab when the strip is empty.
 */
#include "chromium_src/chrome/browser/ui/tabs/tab_strip_model.h"

#include <algorithm>

using Observer = TabStripModelObserver;

TabStripModel::~TabStripModel() { observers_.Notify(&Observer::TabStripModelDeleted); }

content::WebContents* TabStripModel::GetWebContentsAt(int index) const {
  return ContainsIndex(index) ? tabs_[index].contents : nullptr;
}

int TabStripModel::GetIndexOfWebContents(const content::WebContents* contents) const {
  const auto found = std::ranges::find(tabs_, contents, &Tab::contents);
  return contents && found != tabs_.end() ? static_cast<int>(found - tabs_.begin()) : kNoTab;
}

int TabStripModel::IndexOfFirstNonPinnedTab() const {
  // Equals count() when every tab is pinned, which is still a valid place to insert.
  return static_cast<int>(std::ranges::find(tabs_, false, &Tab::pinned) - tabs_.begin());
}

void TabStripModel::AppendWebContents(content::WebContents& contents, bool foreground) {
  if (GetIndexOfWebContents(&contents) != kNoTab) return;
  tabs_.push_back({&contents});
  const int index = count() - 1;
  observers_.Notify(&Observer::TabInsertedAt, *this, contents, index, foreground);
  // Follows the insertion notice, so that observers know the tab before they hear it is active.
  if (foreground || active_index_ == kNoTab) ActivateTabAt(index, false);
}

void TabStripModel::ActivateTabAt(int index, bool user_gesture) {
  if (!ContainsIndex(index) || index == active_index_) return;
  content::WebContents* const old_contents = GetActiveWebContents();
  active_index_ = index;
  observers_.Notify(&Observer::ActiveTabChanged, old_contents, tabs_[index].contents, index,
                    user_gesture);
}

content::WebContents* TabStripModel::DetachWebContentsAt(int index) {
  if (!ContainsIndex(index)) return nullptr;
  content::WebContents* const contents = tabs_[index].contents;
  const bool was_active = index == active_index_;
  tabs_.erase(tabs_.begin() + index);
  // A tab leaving from before the active one shifts it down by one. When the active tab leaves,
  // its right neighbour slides into the index; if it was the last, the left one takes over. For a
  // lone tab, 0 becomes -1, which is kNoTab.
  if (active_index_ > index || (was_active && active_index_ == count())) --active_index_;
  observers_.Notify(&Observer::TabDetachedAt, *contents, index);
  if (was_active) {
    observers_.Notify(&Observer::ActiveTabChanged, contents, GetActiveWebContents(), active_index_,
                      false);
  }
  return contents;
}

content::WebContents* TabStripModel::ReplaceWebContentsAt(int index,
                                                          content::WebContents& new_contents) {
  if (!ContainsIndex(index) || GetIndexOfWebContents(&new_contents) != kNoTab) return nullptr;
  // Only the page is exchanged, so the new one inherits the place and the pinned state.
  content::WebContents* const old_contents = std::exchange(tabs_[index].contents, &new_contents);
  observers_.Notify(&Observer::TabReplacedAt, *this, *old_contents, new_contents, index);
  // Sent from here because ActivateTabAt does nothing for an index that is already active.
  if (index == active_index_)
    observers_.Notify(&Observer::ActiveTabChanged, old_contents, &new_contents, index, false);
  return old_contents;
}

int TabStripModel::SetTabPinned(int index, bool pinned) {
  if (!ContainsIndex(index) || tabs_[index].pinned == pinned) return index;
  // Remembered by page, since the move below can shift its index.
  content::WebContents* const active = GetActiveWebContents();
  Tab tab = tabs_[index];
  tab.pinned = pinned;
  tabs_.erase(tabs_.begin() + index);
  // Counted after the erase, so one rule serves both ways. With A and B pinned before C and D,
  // pinning D gives 2 and A B D C; unpinning A instead gives 1 and B A C D.
  const int to = IndexOfFirstNonPinnedTab();
  tabs_.insert(tabs_.begin() + to, tab);
  active_index_ = GetIndexOfWebContents(active);
  observers_.Notify(&Observer::TabPinnedStateChanged, *this, *tab.contents, to);
  return to;
}
