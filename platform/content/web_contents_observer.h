#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/gurl.h"
#include "platform/content/draggable_region.h"
#include "platform/ui/geometry.h"

namespace content {

class WebContents;
struct Cursor;
struct LoadCommittedDetails;
struct NavigationHandle;
struct ResourceResponse;

// Hears what happens to one page, in the order it happened. Any notification may destroy the page
// or the observer.
class WebContentsObserver {
 public:
  // The id is that of the operating system's process.
  virtual void RenderViewCreated(int process_id) {}
  virtual void RenderViewReady() {}
  virtual void RenderViewDeleted(int process_id) {}
  virtual void RenderProcessGone() {}

  // Of any frame. The handle is valid until DidFinishNavigation has returned.
  virtual void DidStartNavigation(const NavigationHandle& navigation) {}
  virtual void DidFinishNavigation(const NavigationHandle& navigation) {}
  virtual void NavigationEntryCommitted(const LoadCommittedDetails& details) {}

  virtual void DidStartLoading() {}
  virtual void DidStopLoading() {}
  virtual void DocumentAvailableInMainFrame() {}
  virtual void DOMContentLoaded(bool is_main_frame) {}
  virtual void DocumentOnLoadCompletedInMainFrame() {}
  virtual void DidFinishLoad(const GURL& url, bool is_main_frame) {}
  virtual void DidFailLoad(const GURL& url, bool is_main_frame, int net_error) {}
  // Once for each document of the main frame, whether or not the page is on the screen.
  virtual void DidFirstVisuallyNonEmptyPaint() {}

  virtual void DidGetResourceResponseStart(const ResourceResponse& response) {}
  virtual void DidGetRedirectForResourceRequest(const ResourceResponse& response,
                                                const GURL& new_url) {}
  virtual void DidChangeVisibleSecurityState() {}
  // A secure document ran, or was kept from running, content that came over plain HTTP.
  virtual void DidRunInsecureContent(const GURL& url) {}
  virtual void DidBlockRunningInsecureContent(const GURL& url) {}

  virtual void TitleWasSet(const std::string& title, bool explicit_set) {}
  virtual void DidUpdateFaviconURL(const std::vector<GURL>& candidates) {}
  // As 0xRRGGBB; black when the page has dropped its colour.
  virtual void DidChangeThemeColor(uint32_t color) {}
  virtual void UpdateDraggableRegions(const std::vector<DraggableRegion>& regions) {}
  // Of the main frame's document, which is never smaller than the page's view.
  virtual void DidChangeContentsSize(const gfx::Size& size) {}
  virtual void MediaStartedPlaying() {}
  virtual void MediaStoppedPlaying() {}

  virtual void DidChangeCursor(const Cursor& cursor) {}

  // The page took the keyboard focus.
  virtual void OnWebContentsFocused() {}

  // WebContents::WasShown or WasHidden, also when nothing changed.
  virtual void OnVisibilityChanged(bool visible) {}

  // The user chose to stay on the page.
  virtual void BeforeUnloadDialogCancelled() {}

  // The last notification. web_contents() is null once it has returned.
  virtual void WebContentsDestroyed() {}

  WebContents* web_contents() const { return web_contents_; }

 protected:
  explicit WebContentsObserver(WebContents* web_contents = nullptr) { Observe(web_contents); }
  WebContentsObserver(const WebContentsObserver&) = delete;
  WebContentsObserver& operator=(const WebContentsObserver&) = delete;
  virtual ~WebContentsObserver() { Observe(nullptr); }

  // Null stops observing.
  void Observe(WebContents* web_contents);

 private:
  friend class EnginePage;

  void StopObserving() { Observe(nullptr); }

  WebContents* web_contents_ = nullptr;
};

}  // namespace content
