/*
 * Wraps requests on the toolkit's X connection. Calls that need a reply block for it, while
 * property changes and messages are only queued. CancelMoveResize() flushes the queue itself;
 * after the other senders, a later flush or awaited reply sends it out.
 */
#include "platform/ui/linux/x11.h"

#include <QGuiApplication>
#include <algorithm>
#include <map>

#include "platform/base/logging.h"

namespace ui::x11 {

xcb_connection_t* Connection() {
  // Null when the toolkit runs on another platform, such as Wayland; the program then stops here.
  const auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  CHECK(x11) << "Windows need an X server.";
  return x11->connection();
}

xcb_window_t RootWindow() {
  return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

void SyncWithServer() {
  // The server handles a connection's requests in order, so a reply to this one proves that the
  // earlier ones are done. The focus itself is of no interest.
  std::free(xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr));
}

xcb_atom_t Atom(std::string_view name) {
  // The keys are views, not copies, which is why names must be literals. Atoms last as long as the
  // server, so they are never looked up twice; a failed lookup stays XCB_ATOM_NONE and is tried
  // again.
  static std::map<std::string_view, xcb_atom_t> atoms;
  xcb_atom_t& atom = atoms[name];
  if (atom == XCB_ATOM_NONE) {
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        Connection(), xcb_intern_atom(Connection(), false, name.size(), name.data()), nullptr));
    if (reply) atom = reply->atom;
  }
  return atom;
}

std::vector<uint32_t> GetProperty(xcb_window_t window, std::string_view name) {
  // The request counts in units of 32 bits, so this is 16 KiB. Anything longer is cut off.
  constexpr uint32_t kMaxItems = 4096;
  const xcb_get_property_cookie_t request =
      xcb_get_property(Connection(), false, window, Atom(name), XCB_ATOM_ANY, 0, kMaxItems);
  const Owned<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(Connection(), request, nullptr));
  // A missing property comes back with format 0 and ends here too.
  if (!reply || reply->format != 32) return {};
  const auto* const items = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return {items, items + reply->value_len};
}

void SetProperty(xcb_window_t window, std::string_view name, xcb_atom_t type,
                 const std::vector<uint32_t>& items) {
  xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, window, Atom(name), type, 32,
                      items.size(), items.data());
}

void SetBytes(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, std::string_view bytes) {
  xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, window, name, type, 8, bytes.size(),
                      bytes.data());
}

void SendToWindowManager(xcb_window_t window, std::string_view type, std::array<uint32_t, 5> data) {
  xcb_client_message_event_t message{
      .response_type = XCB_CLIENT_MESSAGE, .format = 32, .window = window, .type = Atom(type)};
  std::ranges::copy(data, message.data.data32);
  // Window managers listen on the root window with these masks, so the event goes there, and its
  // window field says which window is meant.
  xcb_send_event(Connection(), false, RootWindow(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
}

void CancelMoveResize(xcb_window_t window) {
  constexpr uint32_t kCancel = 11;
  SendToWindowManager(window, "_NET_WM_MOVERESIZE", {0, 0, kCancel});
  xcb_flush(Connection());
}

}  // namespace ui::x11
