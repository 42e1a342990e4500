#pragma once

namespace content {
class WebContents;
}

class TabStripModel;

// Hears of the changes to one window's tabs, after each has happened.
class TabStripModelObserver {
 public:
  virtual void TabInsertedAt(TabStripModel& model, content::WebContents& contents, int index,
                             bool foreground) {}
  // The tab has left the strip, which no longer names it.
  virtual void TabDetachedAt(content::WebContents& contents, int index) {}
  // `old_contents` is null when the strip had no active tab, `new_contents` when it has none now.
  virtual void ActiveTabChanged(content::WebContents* old_contents,
                                content::WebContents* new_contents, int index, bool user_gesture) {}
  virtual void TabReplacedAt(TabStripModel& model, content::WebContents& old_contents,
                             content::WebContents& new_contents, int index) {}
  virtual void TabPinnedStateChanged(TabStripModel& model, content::WebContents& contents,
                                     int index) {}
  virtual void TabStripModelDeleted() {}

 protected:
  ~TabStripModelObserver() = default;
};
