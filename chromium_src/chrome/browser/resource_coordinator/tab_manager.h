#pragma once

#include <string_view>

#include "platform/base/callback_list.h"

namespace content {
class WebContents;
}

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

 private:
  base::Subscription memory_pressure_;
};
