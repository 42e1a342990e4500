/*
 * Follows what happens to registered windows on a second X connection and tells their clients in
 * two stages: steps as they are read, then OnSettled() once for each changed window. A socket
 * notifier starts this when events arrive, or a caller does through Settle(). Either way a probe
 * window is moved over the toolkit's connection, and its new position, read on the second one,
 * marks the end of the manager's work.
 */
#include "platform/ui/linux/x11_event_source.h"

#include <poll.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QSocketNotifier>

#include "platform/base/logging.h"
#include "platform/ui/linux/x11.h"

namespace ui {
namespace {

// Only a window manager that hangs takes this long. Its changes are then heard of when they come.
constexpr std::chrono::seconds kWindowManagerTimeout(2);

// The bit that the server sets on events made with SendEvent. Dispatch() strips it to get the type
// and passes it on as from_manager.
constexpr uint8_t kSentByClient = 0x80;

// Menus and the window manager's own shortcuts borrow the keyboard without taking the focus away.
bool MovesFocusBetweenWindows(const xcb_focus_in_event_t& event) {
  return event.mode != XCB_NOTIFY_MODE_GRAB && event.mode != XCB_NOTIFY_MODE_UNGRAB &&
         event.detail != XCB_NOTIFY_DETAIL_INFERIOR && event.detail != XCB_NOTIFY_DETAIL_POINTER;
}

}  // namespace

X11EventSource& X11EventSource::Get() {
  // Never deleted, so the notifier's callback and late RemoveClient() calls find it alive.
  static X11EventSource& instance = *new X11EventSource;
  return instance;
}

X11EventSource::X11EventSource()
    : listener_(xcb_connect(nullptr, nullptr)), probe_(xcb_generate_id(x11::Connection())) {
  CHECK(!xcb_connection_has_error(listener_)) << "The X server takes no more connections.";
  // A child of the root, so that a window manager gets to handle its moves like those of other
  // top-level windows. It is never mapped.
  xcb_create_window(x11::Connection(), XCB_COPY_FROM_PARENT, probe_, x11::RootWindow(), 0, 0, 1, 1,
                    0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  Select(probe_, XCB_EVENT_MASK_STRUCTURE_NOTIFY);

  auto* const notifier =
      new QSocketNotifier(xcb_get_file_descriptor(listener_), QSocketNotifier::Read, qGuiApp);
  QObject::connect(notifier, &QSocketNotifier::activated, [this] {
    ReadEvents();
    // The probe's own events change no client. Settling for them as well would move the probe
    // again, and each round would set off the next.
    if (has_changes_) Settle();
  });
}

void X11EventSource::AddClient(xcb_window_t window, Client& client) {
  clients_[window] = {&client};
  Select(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE |
                     XCB_EVENT_MASK_FOCUS_CHANGE);
}

void X11EventSource::RemoveClient(xcb_window_t window) { clients_.erase(window); }

// The window was made on the other connection, and will next be used there.
void X11EventSource::Select(xcb_window_t window, uint32_t events) {
  // The window must exist on the server before the listener's connection names it. The checked
  // request then waits until the event mask is in force, so changes requested afterwards are not
  // missed. An error, such as for a window already gone, is dropped.
  x11::SyncWithServer();
  std::free(xcb_request_check(listener_, xcb_change_window_attributes_checked(
                                             listener_, window, XCB_CW_EVENT_MASK, &events)));
}

void X11EventSource::Settle() {
  WaitForWindowManager();

  // Cleared only after the wait, which reads more events: their changes belong to this round.
  has_changes_ = false;
  for (auto& [window, entry] : clients_) {
    // The mark is cleared before the call. OnSettled() must not remove its own window, since that
    // would erase the entry the loop stands on.
    if (std::exchange(entry.changed, false)) entry.client->OnSettled();
  }
}

void X11EventSource::WaitForWindowManager() {
  ReadEvents();
  // The last move is still unanswered, so an earlier wait ran out of time. The probe is moved
  // again but not waited for, and a hanging manager costs the two seconds once, not at each call.
  const bool is_hanging = probe_position_ != probe_target_;
  // Runs from 1 to 100 and back to 1. The target always differs from the one before, as a move to
  // the same place would bring no event.
  const uint32_t x = probe_target_ = probe_target_ % 100 + 1;
  xcb_configure_window(x11::Connection(), probe_, XCB_CONFIG_WINDOW_X, &x);
  xcb_flush(x11::Connection());
  if (is_hanging) return;

  const QDeadlineTimer deadline(kWindowManagerTimeout);
  pollfd socket{xcb_get_file_descriptor(listener_), POLLIN};
  // Events are read before each poll because xcb may already have taken them off the socket, and
  // poll would then sleep for nothing.
  for (ReadEvents(); probe_position_ != probe_target_ && !deadline.hasExpired(); ReadEvents()) {
    poll(&socket, 1, deadline.remainingTime());
  }
}

void X11EventSource::ReadEvents() {
  while (const x11::Owned<xcb_generic_event_t> event{xcb_poll_for_event(listener_)}) {
    Dispatch(*event);
  }
}

void X11EventSource::Dispatch(const xcb_generic_event_t& event) {
  switch (const int type = event.response_type & ~kSentByClient) {
    case XCB_CONFIGURE_NOTIFY: {
      const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      if (configure.window == probe_) probe_position_ = configure.x;
      if (Client* const client = MarkChanged(configure.window)) {
        client->OnConfigure(configure, event.response_type & kSentByClient);
      }
      break;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
      const auto& focus = reinterpret_cast<const xcb_focus_in_event_t&>(event);
      if (!MovesFocusBetweenWindows(focus)) break;
      if (Client* const client = MarkChanged(focus.event)) client->OnFocus(type == XCB_FOCUS_IN);
      break;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      // These have no step call of their own: the client hears only OnSettled() and has to read
      // the properties then.
      if (property.atom == x11::Atom("_NET_WM_STATE") ||
          property.atom == x11::Atom("_NET_FRAME_EXTENTS")) {
        MarkChanged(property.window);
      }
      break;
    }
  }
}

X11EventSource::Client* X11EventSource::MarkChanged(xcb_window_t window) {
  const auto found = clients_.find(window);
  // The probe ends here, as do events still under way for a window that was removed.
  if (found == clients_.end()) return nullptr;
  has_changes_ = found->second.changed = true;
  return found->second.client;
}

}  // namespace ui
