#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/geometry.h"

namespace content {

class WebContents;

// The engine's own DevTools front end, shown in one page and inspecting another. What the front end
// asks of its embedder comes to the handler, and only from the front end's own documents; the
// engine answers its protocol and network loads itself.
class DevToolsFrontendHost {
 public:
  using HandleMessageCallback = std::function<void(const std::string& message)>;

  struct Options {
    // Whether the front end offers to dock; its dock state is the embedder's answer to
    // "getPreferences".
    bool can_dock = true;
  };

  // Loads the front end into `frontend`. Both pages must outlive the host.
  static std::unique_ptr<DevToolsFrontendHost> Create(WebContents& inspected, WebContents& frontend,
                                                      const Options& options,
                                                      HandleMessageCallback handler);

  // Takes the front end off the inspected page, and out of its view.
  virtual ~DevToolsFrontendHost() = default;

  // Runs `script` in the front end's main frame, in its own world.
  virtual void ExecuteScript(const std::string& script) = 0;

  // Docked, the front end fills the inspected page's view and the page lies at `page_bounds`
  // within it, above the front end; hidden when `hide_page`.
  virtual void Dock(const gfx::Rect& page_bounds, bool hide_page) = 0;
  // Undocked, the page fills its view again and the front end is a window of its own at `bounds`
  // in the screen. Its close button runs `close_requested` and leaves it open.
  virtual void Undock(const gfx::Rect& bounds, std::function<void()> close_requested) = 0;
  // The undocked window's, in the screen; nothing while docked.
  virtual std::optional<gfx::Rect> GetWindowBounds() const = 0;
  virtual void SetWindowTitle(const std::string& title) = 0;

  // Shows the element at `point` of the inspected page, in its view's coordinates, in the front
  // end's tree of elements. Nothing when no element is there.
  virtual void InspectElementAt(const gfx::Point& point) = 0;
};

}  // namespace content
