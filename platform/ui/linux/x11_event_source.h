#pragma once

#include <xcb/xcb.h>

#include <map>

namespace ui {

// Tells our windows what the window manager did to them, one whole change at a time.
//
// A window manager acts late and in steps: maximizing sets a property, moves a frame and resizes
// the window inside it. But it takes requests in order, so once it has moved a probe window of ours
// it is done with all that came before. Events arrive on a connection of their own, where they can
// be waited for without running the message loop.
class X11EventSource {
 public:
  // A client only takes note: it runs no other code from these.
  class Client {
   public:
    // A step of a change.
    virtual void OnConfigure(const xcb_configure_notify_event_t& event, bool from_manager) = 0;
    virtual void OnFocus(bool focused) = 0;

    // The change is complete.
    virtual void OnSettled() = 0;

   protected:
    ~Client() = default;
  };

  static X11EventSource& Get();

  void AddClient(xcb_window_t window, Client& client);
  void RemoveClient(xcb_window_t window);

  // Waits for the window manager, which takes a fraction of a millisecond, and tells the clients.
  void Settle();

 private:
  X11EventSource();

  void Select(xcb_window_t window, uint32_t events);
  void WaitForWindowManager();
  void ReadEvents();
  void Dispatch(const xcb_generic_event_t& event);
  Client* MarkChanged(xcb_window_t window);

  struct Entry {
    Client* client;
    bool changed = false;
  };

  xcb_connection_t* const listener_;
  const xcb_window_t probe_;
  int16_t probe_target_ = 0;
  int16_t probe_position_ = 0;
  bool has_changes_ = false;
  std::map<xcb_window_t, Entry> clients_;
};

}  // namespace ui
