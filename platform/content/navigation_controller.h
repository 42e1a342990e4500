#pragma once

#include <string>

#include "platform/base/gurl.h"
#include "platform/content/navigation_entry.h"
#include "platform/content/navigation_handle.h"

namespace content {

class WebContents;

// A page's history, and the loads that its embedder starts. An entry that it hands out is good
// until the next task. An index or offset outside the history gives null, or does nothing.
class NavigationController {
 public:
  struct LoadURLParams {
    GURL url;
    GURL referrer;
    std::string extra_headers;  // Lines of "Name: value".
    PageTransition transition = PageTransition::kAutoToplevel;
    bool should_replace_current_entry = false;
  };

  virtual WebContents& GetWebContents() const = 0;

  virtual void LoadURLWithParams(const LoadURLParams& params) = 0;
  // Asks the delegate first if that would send form data again.
  virtual void Reload(ReloadType type) = 0;
  virtual void GoToIndex(int index) = 0;
  // Takes a copy of `source`'s history, and loads its current entry.
  virtual void CopyStateFrom(const NavigationController& source) = 0;
  // Makes `entry` the history of a page that has loaded nothing, as if its renderer had gone: the
  // next reload loads it.
  virtual void Restore(const NavigationEntry& entry) = 0;
  // Refuses the committed entry and the pending one.
  virtual bool RemoveEntryAtIndex(int index) = 0;

  virtual int GetEntryCount() const = 0;
  virtual const NavigationEntry* GetEntryAtIndex(int index) const = 0;
  virtual int GetLastCommittedEntryIndex() const = 0;
  // Where the embedder is taking the page. Its index is -1 unless it is in the history already.
  virtual const NavigationEntry* GetPendingEntry() const = 0;
  virtual int GetPendingEntryIndex() const = 0;
  // The renderer has gone, and nothing has been loaded since.
  virtual bool NeedsReload() const = 0;

  int GetCurrentEntryIndex() const;
  const NavigationEntry* GetLastCommittedEntry() const;
  const NavigationEntry* GetActiveEntry() const;
  // The pending entry if it is a new one, else the committed entry.
  const NavigationEntry* GetVisibleEntry() const;
  const NavigationEntry* GetEntryAtOffset(int offset) const;

  bool CanGoToOffset(int offset) const { return GetEntryAtOffset(offset); }
  void GoToOffset(int offset);

  // Nothing has committed yet, and no copy of another history is on its way.
  virtual bool IsInitialNavigation() const = 0;

 protected:
  virtual ~NavigationController() = default;
};

}  // namespace content
