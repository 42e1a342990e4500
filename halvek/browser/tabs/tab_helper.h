#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "chromium_src/chrome/browser/ui/browser_list.h"
#include "chromium_src/chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "ostrel/browser/native_window_observer.h"
#include "platform/base/lifetime.h"
#include "platform/base/values.h"
#include "platform/content/web_contents_observer.h"

class WindowBrowser;

namespace content {
class BrowserContext;
}

namespace ostrel {
class WebViewGuest;
}

namespace vexbind {
class Arguments;
}

namespace halvek {

// Makes a page a tab: its ids, the window whose tab strip holds it, the index that the application
// gave it, and whether it is active, pinned or discarded. It moves a webview guest's tab between
// windows. Attached to the page, which owns it.
class TabHelper final : public content::WebContentsObserver,
                        private BrowserList::Observer,
                        private ostrel::NativeWindowObserver,
                        private TabStripModelObserver {
 public:
  static constexpr std::string_view kUserDataKey = "TabHelper";

  // Nothing for a page that has one.
  static void CreateForWebContents(content::WebContents& contents);
  static TabHelper* FromWebContents(const content::WebContents* contents);

  // -1 for a page that is no tab.
  static int32_t IdForWebContents(const content::WebContents* contents);
  // Null for an id that no page has, and for a page whose renderer has gone.
  static content::WebContents* GetTabById(int32_t tab_id);

  // A new tab, as a webview guest in `context` that `owner` owns; null when the owner may have
  // none.
  static content::WebContents* CreateTab(content::WebContents& owner,
                                         content::BrowserContext& context,
                                         const base::DictionaryValue& create_params);

  // A page for the tab manager: a webview guest with no source yet.
  static content::WebContents* CreateWebViewContents(content::WebContents& owner,
                                                     content::BrowserContext& context) {
    return CreateTab(owner, context, {});
  }

  explicit TabHelper(content::WebContents& contents);
  ~TabHelper() override;

  void SetActive(bool active);
  void SetPinned(bool pinned);
  void SetAutoDiscardable(bool auto_discardable);
  // False when the engine would not discard the page now.
  bool Discard();
  bool IsDiscarded() const;
  void SetWindowId(int32_t window_id);
  int32_t GetWindowId() const;
  // Null takes the tab out of its window.
  void SetBrowser(WindowBrowser* browser);
  WindowBrowser* browser() const { return browser_; }
  // Puts this tab in the place of the tab of that window that has `index`; false for a window
  // that does not exist.
  bool AttachGuest(int32_t window_id, int index);
  // Puts a stand-in with a copy of the tab's history where the tab was in its strip, and answers
  // it; null unless the tab is an attached guest in a strip.
  content::WebContents* DetachGuest();
  // (extensionId, code, options, [callback]): runs the code in the frames that the options name, in
  // the extension's isolated world unless "mainWorld". Throws for missing arguments; false when
  // nothing is run.
  bool ExecuteScriptInTab(vexbind::Arguments& args);
  // After the page's guest has been attached to an element.
  void DidAttach();

  // In the browser's tab strip; -1 without one.
  int GetTabIndex() const;
  bool IsActive() const;
  ostrel::WebViewGuest* GetWebViewGuest() const;

  int index() const { return index_; }
  void set_index(int index) { index_ = index; }
  bool is_pinned() const { return pinned_; }
  bool is_placeholder() const { return placeholder_; }
  int32_t opener_tab_id() const { return opener_tab_id_; }
  void set_opener_tab_id(int32_t id) { opener_tab_id_ = id; }

 private:
  void Join(WindowBrowser& browser);
  // Forgets the browser, which no longer holds the tab.
  void Leave();
  void CheckClosePending();
  // A pinned stand-in in the active window takes up its guest's work.
  void CheckRunDetached();
  void Undiscard();

  // content::WebContentsObserver:
  void RenderViewCreated(int process_id) override;
  void RenderViewDeleted(int process_id) override;
  void OnVisibilityChanged(bool visible) override;
  void WebContentsDestroyed() override;

  // BrowserList::Observer:
  void OnBrowserRemoved(WindowBrowser& browser) override;
  void OnBrowserSetLastActive(WindowBrowser& browser) override;

  // ostrel::NativeWindowObserver:
  void WillCloseWindow(bool& prevent_default) override;

  // TabStripModelObserver:
  void TabDetachedAt(content::WebContents& contents, int index) override;
  void TabReplacedAt(TabStripModel& model, content::WebContents& old_contents,
                     content::WebContents& new_contents, int index) override;
  void TabPinnedStateChanged(TabStripModel& model, content::WebContents& contents,
                             int index) override;
  void TabStripModelDeleted() override;

  const int32_t tab_id_;
  int index_ = -1;
  bool pinned_ = false;
  bool discarded_ = false;
  bool activation_pending_ = false;
  bool placeholder_ = false;
  // Nothing sets it yet; a detached guest hands it on to the page that takes its place.
  bool close_pending_ = false;
  int32_t opener_tab_id_ = -1;
  int render_process_id_ = 0;
  WindowBrowser* browser_ = nullptr;
  base::Lifetime lifetime_;
};

}  // namespace halvek
