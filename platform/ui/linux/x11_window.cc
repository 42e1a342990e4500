#include "platform/ui/linux/x11_window.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <optional>

#include "platform/base/task_runner.h"
#include "platform/ui/linux/x11.h"
#include "platform/ui/toolkit.h"

namespace ui {
namespace {

using State = X11Window::State;

// Marks a request as the user's wish, which the manager does not second-guess.
constexpr uint32_t kSourceUser = 2;
constexpr uint32_t kAllWorkspaces = 0xFFFFFFFF;
constexpr uint32_t kIconicState = 3;

// How _NET_WM_STATE spells each state.
const std::map<State, std::vector<xcb_atom_t>>& StateAtoms() {
  static const std::map<State, std::vector<xcb_atom_t>> atoms = {
      {State::kMinimized, {x11::Atom("_NET_WM_STATE_HIDDEN")}},
      {State::kMaximized,
       {x11::Atom("_NET_WM_STATE_MAXIMIZED_VERT"), x11::Atom("_NET_WM_STATE_MAXIMIZED_HORZ")}},
      {State::kFullScreen, {x11::Atom("_NET_WM_STATE_FULLSCREEN")}},
      {State::kAbove, {x11::Atom("_NET_WM_STATE_ABOVE")}},
      {State::kSkipTaskbar, {x11::Atom("_NET_WM_STATE_SKIP_TASKBAR")}},
      {State::kDemandsAttention, {x11::Atom("_NET_WM_STATE_DEMANDS_ATTENTION")}},
  };
  return atoms;
}

std::set<State> ReadStates(xcb_window_t window) {
  const std::vector<xcb_atom_t> present = x11::GetProperty(window, "_NET_WM_STATE");
  const auto is_present = [&](xcb_atom_t atom) { return std::ranges::count(present, atom) > 0; };
  std::set<State> states;
  for (const auto& [state, atoms] : StateAtoms()) {
    if (std::ranges::all_of(atoms, is_present)) states.insert(state);
  }
  // A window rolled up into its title bar is hidden too.
  if (is_present(x11::Atom("_NET_WM_STATE_SHADED"))) states.erase(State::kMinimized);
  return states;
}

void WriteInitialStates(xcb_window_t window, const std::set<State>& states) {
  std::vector<xcb_atom_t> atoms;
  for (const State state : states) {
    std::ranges::copy(StateAtoms().at(state), std::back_inserter(atoms));
  }
  x11::SetProperty(window, "_NET_WM_STATE", XCB_ATOM_ATOM, atoms);
}

void RequestState(xcb_window_t window, State state, bool on) {
  if (state != State::kMinimized) {
    const std::vector<xcb_atom_t>& atoms = StateAtoms().at(state);
    x11::SendToWindowManager(window, "_NET_WM_STATE",
                             {on, atoms[0], atoms.size() > 1 ? atoms[1] : 0, kSourceUser});
  } else if (on) {
    x11::SendToWindowManager(window, "WM_CHANGE_STATE", {kIconicState});
  } else {
    xcb_map_window(x11::Connection(), window);
  }
}

std::vector<uint32_t> MotifHints(const WindowStyle& style, bool decorated) {
  constexpr uint32_t kHasFunctionsAndDecorations = 3;
  constexpr uint32_t kAllDecorations = 1;
  const uint32_t functions = style.resizable << 1 | style.movable << 2 | style.minimizable << 3 |
                             (style.resizable && style.maximizable) << 4 | style.closable << 5;
  return {kHasFunctionsAndDecorations, functions, decorated ? kAllDecorations : 0, 0, 0};
}

gfx::Point QueryOrigin(xcb_window_t window) {
  const x11::Owned<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
      x11::Connection(),
      xcb_translate_coordinates(x11::Connection(), window, x11::RootWindow(), 0, 0), nullptr));
  return reply ? gfx::Point{reply->dst_x, reply->dst_y} : gfx::Point();
}

// The topmost of the other windows that show on the current workspace.
std::optional<xcb_window_t> FindSuccessor(xcb_window_t window) {
  const std::vector<uint32_t> workspace =
      x11::GetProperty(x11::RootWindow(), "_NET_CURRENT_DESKTOP");
  const std::vector<xcb_window_t> stack =
      x11::GetProperty(x11::RootWindow(), "_NET_CLIENT_LIST_STACKING");
  const auto found = std::find_if(stack.rbegin(), stack.rend(), [&](xcb_window_t other) {
    return other != window && x11::GetProperty(other, "_NET_WM_DESKTOP") == workspace &&
           !ReadStates(other).contains(State::kMinimized);
  });
  return found == stack.rend() ? std::nullopt : std::optional(*found);
}

void RequestActivation(xcb_window_t window) {
  x11::SendToWindowManager(window, "_NET_ACTIVE_WINDOW", {kSourceUser, XCB_CURRENT_TIME});
}

// The window through which the manager makes itself known; none without a manager.
std::optional<xcb_window_t> ManagerWindow() {
  const std::vector<xcb_window_t> window =
      x11::GetProperty(x11::RootWindow(), "_NET_SUPPORTING_WM_CHECK");
  // A manager that has ended may have left the root's property behind.
  if (window.empty() || x11::GetProperty(window[0], "_NET_SUPPORTING_WM_CHECK") != window) {
    return std::nullopt;
  }
  return window[0];
}

void TrySetInputFocus(xcb_window_t window) {
  const xcb_void_cookie_t request = xcb_set_input_focus_checked(
      x11::Connection(), XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  xcb_discard_reply(x11::Connection(), request.sequence);
}

}  // namespace

X11Window::X11Window(xcb_window_t id, std::function<void()> on_change)
    : id_(id), on_change_(std::move(on_change)) {
  X11EventSource::Get().AddClient(id_, *this);
}

X11Window::~X11Window() { X11EventSource::Get().RemoveClient(id_); }

void X11Window::Map(const std::function<void()>& map) {
  const QScopedValueRollback requesting(is_requesting_state_, true);
  WriteInitialStates(id_, states_);
  // Desktops find the entry of a window's application by its class, both halves of it.
  const std::string id = GetDesktopFileId();
  x11::SetBytes(id_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, id + '\0' + id + '\0');
  map();
  is_mapped_ = true;
  if (Has(State::kMinimized)) RequestState(id_, State::kMinimized, true);
  if (on_all_workspaces_) RequestWorkspace();
  Settle();
}

void X11Window::Unmap(const std::function<void()>& unmap) {
  unmap();
  is_mapped_ = false;
  X11EventSource::Get().Settle();
}

void X11Window::SetGeometry(const gfx::Rect& geometry) {
  if (is_mapped_) {
    const int32_t values[] = {geometry.x, geometry.y, geometry.width, geometry.height};
    xcb_configure_window(x11::Connection(), id_,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    Settle();
  } else {
    geometry_ = geometry;
    on_change_();
  }
}

void X11Window::SetState(State state, bool on) {
  if (Has(state) == on) return;
  const QScopedValueRollback requesting(is_requesting_state_, true);
  if (is_mapped_) {
    RequestState(id_, state, on);
  } else if (on) {
    states_.insert(state);
  } else {
    states_.erase(state);
  }
  Settle();
}

void X11Window::SetStyle(const WindowStyle& style, bool decorated) {
  refused_states_.clear();
  if (!style.minimizable) refused_states_.insert(State::kMinimized);
  if (!style.maximizable || !style.resizable) refused_states_.insert(State::kMaximized);
  x11::SetProperty(id_, "_MOTIF_WM_HINTS", x11::Atom("_MOTIF_WM_HINTS"),
                   MotifHints(style, decorated));
  // Shadows are the compositor's, and this is the only hint about them that one follows.
  x11::SetProperty(id_, "_COMPTON_SHADOW", XCB_ATOM_CARDINAL, {style.has_shadow});
  Settle();
}

void X11Window::SetOnAllWorkspaces(bool on_all) {
  if (std::exchange(on_all_workspaces_, on_all) == on_all || !is_mapped_) return;
  RequestWorkspace();
  Settle();
}

void X11Window::RequestWorkspace() {
  const std::vector<uint32_t> current = x11::GetProperty(x11::RootWindow(), "_NET_CURRENT_DESKTOP");
  if (current.empty()) return;
  x11::SendToWindowManager(id_, "_NET_WM_DESKTOP",
                           {on_all_workspaces_ ? kAllWorkspaces : current[0], kSourceUser});
}

void X11Window::Activate() {
  if (ManagerWindow()) {
    RequestActivation(id_);
  } else {
    TrySetInputFocus(id_);
  }
  Settle();
}

void X11Window::Deactivate() {
  if (const std::optional<xcb_window_t> successor = FindSuccessor(id_)) {
    RequestActivation(*successor);
  } else {
    TrySetInputFocus(ManagerWindow().value_or(XCB_NONE));
  }
  Settle();
}

void X11Window::Settle() {
  // Nothing but a request tells which frame a window will get once it is mapped.
  if (!is_mapped_) x11::SendToWindowManager(id_, "_NET_REQUEST_FRAME_EXTENTS");
  X11EventSource::Get().Settle();
  on_change_();
}

void X11Window::OnConfigure(const xcb_configure_notify_event_t& event, bool from_manager) {
  if (!is_mapped_) return;
  // The server counts from the frame's corner; only the manager counts from the screen's.
  geometry_ = {event.x, event.y, event.width, event.height};
  origin_is_known_ = from_manager;
}

void X11Window::OnSettled() {
  const std::set<State> before = states_;
  ReadBack();
  if (!is_requesting_state_) UndoRefusedStates(before);
  base::UiThread().PostTask(lifetime_.Guard(on_change_));
}

// Some managers, openbox among them, offer every state whatever the hints say.
void X11Window::UndoRefusedStates(const std::set<State>& before) {
  bool undone = false;
  for (const State state : refused_states_) {
    if (!Has(state) || before.contains(state)) continue;
    RequestState(id_, state, false);
    undone = true;
  }
  if (undone) X11EventSource::Get().Settle();
}

void X11Window::ReadBack() {
  const std::vector<uint32_t> extents = x11::GetProperty(id_, "_NET_FRAME_EXTENTS");
  if (extents.size() == 4) {
    frame_ = {.left = static_cast<int>(extents[0]),
              .top = static_cast<int>(extents[2]),
              .right = static_cast<int>(extents[1]),
              .bottom = static_cast<int>(extents[3])};
  }
  if (!is_mapped_) return;
  states_ = ReadStates(id_);
  if (!std::exchange(origin_is_known_, true)) {
    const gfx::Point origin = QueryOrigin(id_);
    geometry_ = {origin.x, origin.y, geometry_.width, geometry_.height};
  }
}

}  // namespace ui
