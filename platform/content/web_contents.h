#pragma once

#include <string>

#include "platform/base/gurl.h"
#include "platform/base/observer_list.h"
#include "platform/base/supports_user_data.h"
#include "platform/content/script_injection.h"
#include "platform/content/web_preferences.h"
#include "platform/ui/view.h"

namespace content {

class BrowserContext;
class NavigationController;
class WebContentsDelegate;
class WebContentsObserver;

enum class SecurityStyle { kUnknown, kInsecure, kBroken, kSecure };

struct SecurityState {
  SecurityStyle style = SecurityStyle::kUnknown;
  bool displayed_mixed_content = false;

  bool operator==(const SecurityState&) const = default;
};

// One page. Getters read a mirror of the engine's state and never wait for it.
class WebContents : public base::SupportsUserData {
 public:
  // The page lives until Destroy, or until its context goes.
  static WebContents& Create(BrowserContext& context);

  // Tells the observers at once and frees the page from a later task, so it may be called from
  // anywhere, an observer included.
  virtual void Destroy() = 0;
  virtual bool IsBeingDestroyed() const = 0;

  // Runs the page's beforeunload and unload handlers. The delegate's CloseContents follows, or the
  // observers' BeforeUnloadDialogCancelled.
  virtual void ClosePage() = 0;

  virtual BrowserContext& GetBrowserContext() const = 0;
  virtual NavigationController& GetController() = 0;
  virtual ui::View& GetView() = 0;
  virtual void SetDelegate(WebContentsDelegate* delegate) = 0;
  virtual WebContentsDelegate* GetDelegate() const = 0;

  // What an address bar would show: the URL that the embedder is loading, else the committed one.
  virtual GURL GetURL() const = 0;
  virtual GURL GetLastCommittedURL() const = 0;
  virtual std::string GetTitle() const = 0;
  virtual SecurityState GetSecurityState() const = 0;

  virtual bool IsLoading() const = 0;
  virtual bool IsLoadingMainFrame() const = 0;
  virtual bool IsWaitingForResponse() const = 0;
  virtual void Stop() = 0;
  virtual bool IsCrashed() const = 0;

  // For a page that has loaded nothing yet: while blocked, its first load waits.
  virtual void SetRequestsBlocked(bool blocked) = 0;
  // For a page that another page opened and whose opener's delegate held its requests: lets its
  // document come. Nothing for any other page.
  virtual void ResumeLoadingCreatedWebContents() = 0;
  // The page that opened this one, while it lives and has not let go of it.
  virtual WebContents* GetOpener() const = 0;

  // Empty for the context's user agent.
  virtual void SetUserAgentOverride(std::string user_agent) = 0;
  virtual const std::string& GetUserAgentOverride() const = 0;

  // Asks the ContentBrowserClient for this page's preferences again, and applies them.
  virtual void OnWebPreferencesChanged() = 0;
  virtual const WebPreferences& GetWebPreferences() const = 0;

  // Holds for all pages of the context; see ContentBrowserClient::GetAcceptLangs.
  virtual void SetAcceptLanguages(const std::string& languages) = 0;

  // Each level is 20 % larger than the one below, within the engine's limits; 0 is the original.
  virtual void SetZoomLevel(double level) = 0;
  virtual double GetZoomLevel() const = 0;
  // Magnifies the page without laying it out anew.
  virtual void SetPageScaleFactor(double factor) = 0;

  // From the next document on, observers hear of its draggable regions.
  virtual void WatchDraggableRegions() = 0;

  // Takes the document out of HTML full screen.
  virtual void ExitFullscreen() = 0;

  virtual void Focus() = 0;
  virtual void Blur() = 0;
  virtual bool HasFocus() const = 0;

  // Whether the document counts as seen, for its visibility state and the engine's scheduling. A
  // page on the screen is shown whatever this says.
  virtual void WasShown() = 0;
  virtual void WasHidden() = 0;

  // Ends the page's renderer and keeps its history; the next load, reload or showing brings it
  // back with one load. Refused while a DevTools client is attached or the main frame is on its
  // way to another document, for a privileged page, and for one that has no document to lose. A
  // page that is shown comes back at once.
  virtual bool Discard() = 0;
  virtual bool IsDiscarded() const = 0;

  // `done` runs once, also when the page goes first; then with an error.
  virtual void ExecuteScript(const ScriptInjection& injection, ScriptInjectionCallback done) = 0;

 protected:
  virtual ~WebContents() = default;

  base::ObserverList<WebContentsObserver> observers_;

 private:
  friend class WebContentsObserver;
};

}  // namespace content
