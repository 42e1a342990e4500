#include "platform/ui/linux/x11_window_capturer.h"

#include <poll.h>
#include <xcb/composite.h>
#include <xcb/damage.h>

#include <algorithm>
#include <chrono>

#include "platform/ui/linux/x11.h"

namespace ui::x11 {
namespace {

using std::chrono::steady_clock;

// For a client that does not draw: its picture then keeps black parts.
constexpr std::chrono::milliseconds kRepaintLimit(500);

bool Succeeded(xcb_connection_t* x, xcb_void_cookie_t request) {
  const Owned<xcb_generic_error_t> error(xcb_request_check(x, request));
  return !error;
}

bool HasVersion(uint32_t major, uint32_t minor, uint32_t wanted_major, uint32_t wanted_minor) {
  return major > wanted_major || (major == wanted_major && minor >= wanted_minor);
}

// The smallest rectangle that holds both.
gfx::Rect Union(const gfx::Rect& a, const gfx::Rect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  return {left, top, std::max(a.x + a.width, b.x + b.width) - left,
          std::max(a.y + a.height, b.y + b.height) - top};
}

bool Contains(const gfx::Rect& outer, const gfx::Rect& inner) {
  return inner.IsEmpty() || (outer.x <= inner.x && outer.y <= inner.y &&
                             inner.x + inner.width <= outer.x + outer.width &&
                             inner.y + inner.height <= outer.y + outer.height);
}

}  // namespace

std::unique_ptr<WindowCapturer> WindowCapturer::Create(
    std::unique_ptr<CaptureConnection> connection) {
  xcb_connection_t* const x = connection->get();
  // Naming a window's pixmap came with 0.2.
  const Owned<xcb_composite_query_version_reply_t> composite(
      xcb_composite_query_version_reply(x, xcb_composite_query_version(x, 0, 2), nullptr));
  const Owned<xcb_damage_query_version_reply_t> damage(
      xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
  const xcb_query_extension_reply_t* const damage_extension =
      xcb_get_extension_data(x, &xcb_damage_id);
  if (!composite || !HasVersion(composite->major_version, composite->minor_version, 0, 2) ||
      !damage || !damage_extension || !damage_extension->present) {
    return nullptr;
  }
  return std::unique_ptr<WindowCapturer>(
      new WindowCapturer(std::move(connection), damage_extension->first_event));
}

WindowCapturer::~WindowCapturer() { Unselect(); }

std::optional<std::vector<DesktopSource>> WindowCapturer::GetSourceList() {
  const auto windows = GetClientList();
  if (!windows) return std::nullopt;
  std::vector<DesktopSource> sources;
  for (const xcb_window_t window : *windows) {
    auto title = connection_->GetText(window, "_NET_WM_NAME");
    if (!title) title = connection_->GetText(window, "WM_NAME");
    sources.push_back({.id = window, .title = title.value_or("")});
  }
  return sources;
}

bool WindowCapturer::SelectSource(int64_t id) {
  const auto windows = GetClientList();
  if (!windows || std::ranges::find(*windows, id) == windows->end()) return false;
  if (selected_ == id) return true;
  Unselect();
  xcb_connection_t* const x = connection_->get();
  const auto window = static_cast<xcb_window_t>(id);
  // This client's own mask: the owner's stays as it is.
  const uint32_t exposures = XCB_EVENT_MASK_EXPOSURE;
  if (!Succeeded(x,
                 xcb_change_window_attributes_checked(x, window, XCB_CW_EVENT_MASK, &exposures))) {
    return false;
  }
  selected_ = window;
  damage_ = xcb_generate_id(x);
  xcb_damage_create(x, damage_, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  // The server then keeps the whole window off screen, still draws it as before, and has the
  // owner draw what was covered.
  if (!Succeeded(
          x, xcb_composite_redirect_window_checked(x, window, XCB_COMPOSITE_REDIRECT_AUTOMATIC))) {
    Unselect();
    return false;
  }
  AwaitRepaint();
  return true;
}

std::optional<DesktopFrame> WindowCapturer::CaptureFrame() {
  if (selected_ == XCB_WINDOW_NONE) return std::nullopt;
  xcb_connection_t* const x = connection_->get();
  const Owned<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(x, xcb_get_geometry(x, selected_), nullptr));
  if (!geometry) return std::nullopt;
  // Fails for a window that is not mapped.
  const xcb_pixmap_t pixmap = xcb_generate_id(x);
  if (!Succeeded(x, xcb_composite_name_window_pixmap_checked(x, selected_, pixmap))) {
    return std::nullopt;
  }
  auto frame = connection_->GetImage(pixmap, {0, 0, geometry->width, geometry->height});
  xcb_free_pixmap(x, pixmap);
  xcb_flush(x);
  return frame;
}

std::optional<std::vector<xcb_window_t>> WindowCapturer::GetClientList() const {
  constexpr uint32_t kMaxWindows = 4096;
  xcb_connection_t* const x = connection_->get();
  const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      x,
      xcb_get_property(x, false, connection_->root(), connection_->Atom("_NET_CLIENT_LIST"),
                       XCB_ATOM_WINDOW, 0, kMaxWindows),
      nullptr));
  if (!reply || reply->format != 32 || reply->type != XCB_ATOM_WINDOW) return std::nullopt;
  const auto* const windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
  return std::vector<xcb_window_t>(windows, windows + reply->value_len);
}

void WindowCapturer::AwaitRepaint() const {
  xcb_connection_t* const x = connection_->get();
  // Every exposure that the redirection caused is queued behind the answer.
  Owned<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
  gfx::Rect exposed;
  gfx::Rect drawn;
  const auto deadline = steady_clock::now() + kRepaintLimit;
  while (true) {
    while (const Owned<xcb_generic_event_t> event{xcb_poll_for_event(x)}) {
      const uint8_t type = event->response_type & 0x7F;
      if (type == XCB_EXPOSE) {
        const auto* const expose = reinterpret_cast<const xcb_expose_event_t*>(event.get());
        if (expose->window == selected_) {
          exposed = Union(exposed, {expose->x, expose->y, expose->width, expose->height});
        }
      } else if (type == first_damage_event_ + XCB_DAMAGE_NOTIFY) {
        const auto* const damage = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
        if (damage->damage == damage_) {
          drawn = Union(drawn,
                        {damage->area.x, damage->area.y, damage->area.width, damage->area.height});
        }
      }
    }
    if (Contains(drawn, exposed) || connection_->IsBroken()) return;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now());
    if (left.count() <= 0) return;
    pollfd wait{.fd = xcb_get_file_descriptor(x), .events = POLLIN};
    poll(&wait, 1, static_cast<int>(left.count()));
  }
}

void WindowCapturer::Unselect() {
  if (selected_ == XCB_WINDOW_NONE) return;
  xcb_connection_t* const x = connection_->get();
  const xcb_window_t window = std::exchange(selected_, XCB_WINDOW_NONE);
  const uint32_t nothing = 0;
  // The window may be gone: these may fail, and are not checked.
  xcb_change_window_attributes(x, window, XCB_CW_EVENT_MASK, &nothing);
  xcb_composite_unredirect_window(x, window, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
  xcb_damage_destroy(x, std::exchange(damage_, 0));
  xcb_flush(x);
}

}  // namespace ui::x11
