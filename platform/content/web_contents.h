#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/base/gurl.h"
#include "platform/base/observer_list.h"
#include "platform/base/supports_user_data.h"
#include "platform/content/page_options.h"
#include "platform/content/script_injection.h"
#include "platform/content/web_preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/input_event.h"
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

  // Saves and prints of one page take turns: the engine never answers one that starts during
  // another. Each `done` runs once, also when the page goes first, and never before the call
  // returns. Saving tells whether every file was written.
  virtual void SavePage(const std::filesystem::path& path, SavePageType type,
                        std::function<void(bool)> done) = 0;
  // Nothing for a page that failed to print or printed no page.
  virtual void PrintToPdf(const PdfSettings& settings,
                          std::function<void(std::optional<std::string>)> done) = 0;
  // Asks the user for a printer in the desktop's print dialog, and prints the page there. Whether
  // it printed: not when the user cancelled.
  virtual void Print(std::function<void(bool)> done) = 0;

  // `done` runs once, with no matches when the page goes first.
  virtual void Find(const std::string& text, const FindOptions& options,
                    std::function<void(const FindResult&)> done) = 0;
  virtual void StopFinding(StopFindAction action) = 0;

  // What the page shows in `rect` of its view (all of it when empty), at the view's scale; an
  // empty image when it cannot be had.
  virtual void CopyFromSurface(const gfx::Rect& rect, std::function<void(gfx::Image)> done) = 0;

  // Input as if the user gave it to the page.
  virtual void ForwardKeyboardEvent(const ui::KeyEvent& event) = 0;
  virtual void ForwardMouseEvent(const ui::MouseEvent& event) = 0;
  virtual void ForwardWheelEvent(const ui::WheelEvent& event) = 0;

  virtual void EnableDeviceEmulation(const DeviceEmulationParams& params) = 0;
  virtual void DisableDeviceEmulation() = 0;

  virtual void SetAudioMuted(bool muted) = 0;
  virtual bool IsAudioMuted() const = 0;

  // On the focused frame, as the user's keys would.
  virtual void ExecuteEditCommand(EditCommand command) = 0;
  // Puts `text` in place of the selection.
  virtual void Replace(const std::string& text) = 0;
  // Puts `word` in place of the misspelled word at the caret.
  virtual void ReplaceMisspelling(const std::string& word) = 0;

  // Puts the image of the main frame's document at that point of the view on the clipboard, as the
  // engine has it; nothing for any other element.
  virtual void CopyImageAt(gfx::Point point) = 0;

  // The size of the document's contents, at the page's zoom.
  virtual gfx::Size GetPreferredSize() const = 0;

  // The engine has no way to hide the machine's addresses but behind a proxy: that policy keeps
  // to the public interface as well.
  virtual void SetWebRtcIpHandlingPolicy(WebRtcIpHandlingPolicy policy) = 0;
  virtual WebRtcIpHandlingPolicy GetWebRtcIpHandlingPolicy() const = 0;

 protected:
  virtual ~WebContents() = default;

  base::ObserverList<WebContentsObserver> observers_;

 private:
  friend class WebContentsObserver;
};

}  // namespace content
