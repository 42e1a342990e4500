#pragma once

#include <vector>

#include "chromium_src/chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "platform/base/observer_list.h"

// The tabs of one window, in their order, pinned ones first, and which of them is active. A page
// is in at most one strip; it does not belong to it.
class TabStripModel {
 public:
  static constexpr int kNoTab = -1;

  TabStripModel() = default;
  TabStripModel(const TabStripModel&) = delete;
  TabStripModel& operator=(const TabStripModel&) = delete;
  ~TabStripModel();

  void AddObserver(TabStripModelObserver* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(TabStripModelObserver* observer) { observers_.RemoveObserver(observer); }

  int count() const { return static_cast<int>(tabs_.size()); }
  bool ContainsIndex(int index) const { return index >= 0 && index < count(); }
  // Null for an index that holds no tab.
  content::WebContents* GetWebContentsAt(int index) const;
  int GetIndexOfWebContents(const content::WebContents* contents) const;
  int active_index() const { return active_index_; }
  content::WebContents* GetActiveWebContents() const { return GetWebContentsAt(active_index_); }
  bool IsTabPinned(int index) const { return ContainsIndex(index) && tabs_[index].pinned; }
  int IndexOfFirstNonPinnedTab() const;

  // Adds the tab after the others, and makes it active when `foreground` or when it is the first.
  // Nothing for a page that the strip has.
  void AppendWebContents(content::WebContents& contents, bool foreground);
  void ActivateTabAt(int index, bool user_gesture);
  // Another tab becomes active in place of the one that leaves. Null for an index without a tab.
  content::WebContents* DetachWebContentsAt(int index);
  // Puts `new_contents`, which is in no strip, where the tab at `index` was; answers the old page.
  content::WebContents* ReplaceWebContentsAt(int index, content::WebContents& new_contents);
  // Moves the tab to the end of the pinned ones, or to their start when unpinned, and answers
  // where it is now.
  int SetTabPinned(int index, bool pinned);

 private:
  struct Tab {
    content::WebContents* contents;
    bool pinned = false;
  };

  std::vector<Tab> tabs_;
  int active_index_ = kNoTab;
  base::ObserverList<TabStripModelObserver> observers_;
};
