#pragma once

#include <string_view>

#include "platform/base/callback_list.h"

namespace content {
class WebContents;
}

class TabStripModel;

// Decides which tabs give their renderers back. A discarded tab keeps its history and loads again
// when it is shown. Besides the application's discards, each notice of memory pressure discards one
// background tab that may be discarded automatically.
class TabManager {
 public:
  // What the manager keeps about one page, attached to it.
  struct DiscardData {
    static constexpr std::string_view kUserDataKey = "TabDiscardData";

    bool is_discarded = false;
    bool is_auto_discardable = true;
  };

  TabManager();

  // Made on first use.
  static DiscardData& GetDiscardData(content::WebContents& contents);
  static void ResetDiscardData(content::WebContents& contents);

  // Fails for a page that the engine will not discard now.
  bool DiscardWebContents(content::WebContents& contents);
  bool IsTabDiscarded(const content::WebContents& contents) const;
  void SetTabAutoDiscardable(content::WebContents& contents, bool auto_discardable);

  // The tab that was discarded, or null when none could be.
  content::WebContents* DiscardTab();

  // A new page, in no tab strip yet, to take the place of `contents`, a webview guest's page,
  // in `model`: a guest of the same owner and context. Null when none can be made.
  content::WebContents* CreateReplacementWebContents(TabStripModel& model,
                                                     content::WebContents& contents);

 private:
  base::Subscription memory_pressure_;
};
