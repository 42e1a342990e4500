/*
 * Tells whether a compositing manager runs, by asking the X server who owns the manager's
 * selection. Nothing is cached: each call makes up to two round trips, and a failed one counts as
 * no compositing.
 */
#include "platform/ui/desktop_compositing.h"

#include <string>

#include "platform/ui/linux/x11.h"

namespace ui {

bool IsDesktopCompositing() {
  xcb_connection_t* const x = x11::Connection();
  int screen = 0;
  // Counts the roots before ours. RootWindow() gives the first one, so the count stays 0 and the
  // name ends in S0.
  for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(x));
       roots.rem && roots.data->root != x11::RootWindow(); xcb_screen_next(&roots)) {
    ++screen;
  }
  // A compositing manager owns this selection while it runs, by the window manager conventions.
  const std::string selection = "_NET_WM_CM_S" + std::to_string(screen);
  const x11::Owned<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
      x, xcb_intern_atom(x, false, selection.size(), selection.data()), nullptr));
  if (!atom) return false;
  const x11::Owned<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, atom->atom), nullptr));
  return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace ui
