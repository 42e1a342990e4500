#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/size_constraints.h"

namespace gfx {
class Image;
}

namespace ui {

class View;
class WindowDelegate;

enum class ShowState { kNormal, kMinimized, kMaximized, kFullScreen };

// What the window manager lets the user do with a window.
struct WindowStyle {
  bool movable = true;
  bool resizable = true;
  bool minimizable = true;
  bool maximizable = true;
  bool closable = true;
  bool focusable = true;
  bool has_shadow = true;
};

// A top-level window that holds one view, with an optional bar above it.
//
// By the time a call returns, the window manager has carried it out or refused it, the getters
// tell the result and the delegate has heard of it. Bounds include the window manager's frame.
class Window {
 public:
  struct Params {
    View& contents;
    Window* parent = nullptr;  // The window stays above it.
    bool has_frame = true;
    bool is_toolbar = false;
    WindowStyle style;
  };

  // The window starts hidden. Until it is first shown its contents paint all the same.
  static std::unique_ptr<Window> Create(const Params& params, WindowDelegate& delegate);
  virtual ~Window() = default;

  // Takes the window off the screen for good. The delegate hears no more, and further calls are
  // harmless.
  virtual void Close() = 0;

  virtual void ShowInactive() = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() const = 0;  // Also while minimized.

  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual bool IsActive() const = 0;

  // The three are independent; a hidden window takes them on when it is shown.
  virtual void SetMinimized(bool minimized) = 0;
  virtual void SetMaximized(bool maximized) = 0;
  virtual void SetFullScreen(bool full_screen) = 0;
  virtual bool IsFullScreen() const = 0;
  // Minimized hides full screen, which hides maximized.
  virtual ShowState GetShowState() const = 0;

  virtual void SetBounds(const gfx::Rect& bounds) = 0;
  virtual gfx::Rect GetBounds() const = 0;
  virtual gfx::Insets GetFrameInsets() const = 0;
  // For the area inside the frame. Without a maximum, the window is at most as large as the
  // desktop.
  virtual void SetSizeConstraints(const SizeConstraints& constraints) = 0;

  virtual void SetStyle(const WindowStyle& style) = 0;
  virtual const WindowStyle& GetStyle() const = 0;

  // A disabled window takes no input.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;

  virtual void SetAlwaysOnTop(bool on_top) = 0;
  virtual bool IsAlwaysOnTop() const = 0;
  virtual void SetVisibleOnAllWorkspaces(bool visible) = 0;
  virtual void SetSkipTaskbar(bool skip) = 0;
  virtual void SetIgnoreMouseEvents(bool ignore) = 0;
  virtual void FlashFrame(bool flash) = 0;

  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetBackgroundColor(uint32_t argb) = 0;
  virtual void SetIcon(const gfx::Image& icon) = 0;
  // A small picture over a corner of the icon; an empty image removes it.
  virtual void SetIconBadge(const gfx::Image& badge, const std::string& description) = 0;

  // Puts `bar` above the contents, which get `height` less. Null takes it away.
  virtual void SetBar(View* bar, int height) = 0;

  // The window's id at the X server.
  virtual uint64_t GetNativeHandle() const = 0;
};

}  // namespace ui
