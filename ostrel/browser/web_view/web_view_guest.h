#pragma once

#include <map>
#include <string>

#include "halvek/browser/guest_view/guest_view_base.h"
#include "halvek/browser/guest_view/guest_view_manager.h"
#include "platform/base/gurl.h"

namespace content {
struct OpenURLParams;
}

namespace ostrel {

namespace api {
class WebContents;
}

// The guest of a `<webview>` element. Its page's wrapper is of the kind "webview": the guest tells
// it, and the element, what happens to the page.
class WebViewGuest final : public halvek::GuestViewBase {
 public:
  static constexpr char kViewType[] = "webview";
  static constexpr char kAPINamespace[] = "webViewInternal";

  WebViewGuest(halvek::GuestViewManager& manager, content::WebContents& owner,
               int guest_instance_id)
      : GuestViewBase(manager, owner, guest_instance_id) {}

  static void RegisterGuestViewType(halvek::GuestViewManager& manager);
  // Null unless the page is a webview guest's.
  static WebViewGuest* FromWebContents(const content::WebContents* page);
  // A new guest in the manager of the owner's context; null when the owner may have none.
  static WebViewGuest* Create(content::WebContents& owner, const base::DictionaryValue& params);

  // For the tab service.
  void DispatchAttachGuest(int guest_instance_id);
  void WillDetach();
  void TabIdChanged();
  void NavigateToSrcIfInitial();
  // Clearing it ends a guest that is not attached.
  void SetCanRunDetached(bool can_run_detached);

  // Loads the URL unless it is empty or, without `force`, the one last loaded or asked for.
  void NavigateGuest(const std::string& url, bool force);

  // As the page's delegate sees them first. A page that this guest's page opened becomes a guest
  // of the same owner, which waits for an element before it loads.
  void WebContentsCreated(content::WebContents& new_contents, const GURL& target_url,
                          const std::string& frame_name);
  // True when it took the request: a window that this guest opened and that is not shown yet
  // only remembers the URL for then.
  bool OpenURLFromTab(const content::OpenURLParams& params);

  // The guest whose page opened this one, or, for a clone, whose history it copies.
  void SetOpener(const WebViewGuest& opener) { opener_instance_id_ = opener.guest_instance_id(); }

  const std::string& src() const { return src_; }
  // The frame name it was opened with.
  const std::string& name() const { return name_; }

 private:
  // A window that a guest opened, until an element shows it.
  struct NewWindowInfo {
    GURL url;
    std::string name;
    // The URL is to be loaded when it is shown, rather than the engine's own request let go.
    bool changed = false;
  };

  // The guest whose page opened this one, while it lives.
  WebViewGuest* opener() const;
  // The page's wrapper; null once it has gone.
  api::WebContents* wrapper() const;
  int tab_id() const;
  void ApplyAttributes(const base::DictionaryValue& params);

  // halvek::GuestViewBase:
  std::string_view GetViewType() const override { return kViewType; }
  content::WebContents* CreateWebContents(const base::DictionaryValue& params) override;
  void DidInitialize(const base::DictionaryValue& params) override;
  bool CanRunDetached() const override { return can_run_detached_; }
  void WillAttachToEmbedder() override;
  void DidAttachToEmbedder(const base::DictionaryValue& params) override;
  void DidDetachFromEmbedder() override;
  void GuestReady() override;
  void GuestSizeChangedDueToAutoSize(const gfx::Size& old_size, const gfx::Size& new_size) override;
  void WillDestroy() override;

  // content::WebContentsObserver:
  void RenderViewCreated(int process_id) override;
  void DidStartNavigation(const content::NavigationHandle& navigation) override;
  void DidFinishNavigation(const content::NavigationHandle& navigation) override;

  std::string name_;
  // Created with "clone": it takes its opener's history, as it is then, once it is attached.
  bool clone_pending_ = false;
  bool can_run_detached_ = true;
  std::string src_;
  int process_id_ = 0;
  int opener_instance_id_ = kInstanceIdNone;
  // By the guest instance id of the window.
  std::map<int, NewWindowInfo> pending_new_windows_;
};

}  // namespace ostrel
