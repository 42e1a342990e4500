#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/desktop_frame.h"
#include "platform/ui/geometry.h"

namespace ui::x11 {

// A connection to the display apart from the toolkit's, for work away from the UI thread. One
// thread at a time uses it.
class CaptureConnection {
 public:
  // Null when the display cannot be reached.
  static std::unique_ptr<CaptureConnection> Open();

  ~CaptureConnection();

  xcb_connection_t* get() const { return connection_; }
  xcb_window_t root() const { return root_; }
  bool IsBroken() const { return xcb_connection_has_error(connection_) != 0; }

  xcb_atom_t Atom(std::string_view name) const;
  // A text property in UTF-8 (Latin-1 ones are converted); nothing when it is missing.
  std::optional<std::string> GetText(xcb_window_t window, std::string_view name) const;
  // Nothing when the drawable's pixels are not 32 bits each, or the request fails.
  std::optional<DesktopFrame> GetImage(xcb_drawable_t drawable, const gfx::Rect& rect) const;

 private:
  CaptureConnection(xcb_connection_t* connection, xcb_window_t root)
      : connection_(connection), root_(root) {}

  xcb_connection_t* const connection_;
  const xcb_window_t root_;
};

}  // namespace ui::x11
