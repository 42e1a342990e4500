#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

// Requests to the X server. They travel on the toolkit's connection, in order with its own.
namespace ui::x11 {

struct Free {
  void operator()(void* data) const { std::free(data); }
};

// What xcb hands over to be freed.
template <typename T>
using Owned = std::unique_ptr<T, Free>;

xcb_connection_t* Connection();
xcb_window_t RootWindow();

// Returns when the server has carried out everything sent so far.
void SyncWithServer();

// `name` must be a literal.
xcb_atom_t Atom(std::string_view name);

// Of a property made of 32-bit items; empty when there is none.
std::vector<uint32_t> GetProperty(xcb_window_t window, std::string_view name);
void SetProperty(xcb_window_t window, std::string_view name, xcb_atom_t type,
                 const std::vector<uint32_t>& items);

// Of an 8-bit property, such as a text.
void SetBytes(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, std::string_view bytes);

void SendToWindowManager(xcb_window_t window, std::string_view type,
                         std::array<uint32_t, 5> data = {});

// Ends a drag of the window that the window manager was asked to carry out.
void CancelMoveResize(xcb_window_t window);

}  // namespace ui::x11
