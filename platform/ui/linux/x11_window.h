#pragma once

#include <functional>
#include <set>

#include "platform/base/lifetime.h"
#include "platform/ui/linux/x11_event_source.h"
#include "platform/ui/window.h"

namespace ui {

// One window's dealings with the window manager, in the server's pixels. While the window is
// mapped the getters tell what the manager made of it; while it is not, what was asked for.
class X11Window final : private X11EventSource::Client {
 public:
  enum class State {
    kMinimized,
    kMaximized,
    kFullScreen,
    kAbove,
    kSkipTaskbar,
    kDemandsAttention,
  };

  // `on_change` runs when something may have changed: at the end of a call to this window, or
  // else from a task.
  X11Window(xcb_window_t id, std::function<void()> on_change);
  ~X11Window();

  // The toolkit maps and unmaps the window itself, inside the given function.
  void Map(const std::function<void()>& map);
  void Unmap(const std::function<void()>& unmap);

  void SetGeometry(const gfx::Rect& geometry);
  void SetState(State state, bool on);
  void SetStyle(const WindowStyle& style, bool decorated);
  void SetOnAllWorkspaces(bool on_all);
  void Activate();
  void Deactivate();

  bool Has(State state) const { return states_.contains(state); }
  bool is_mapped() const { return is_mapped_; }
  bool is_active() const { return is_active_; }
  // Of the area inside the frame.
  const gfx::Rect& geometry() const { return geometry_; }
  const gfx::Insets& frame() const { return frame_; }

 private:
  // X11EventSource::Client:
  void OnConfigure(const xcb_configure_notify_event_t& event, bool from_manager) override;
  void OnFocus(bool focused) override { is_active_ = focused; }
  void OnSettled() override;

  void Settle();
  void ReadBack();
  void UndoRefusedStates(const std::set<State>& before);
  void RequestWorkspace();

  const xcb_window_t id_;
  const std::function<void()> on_change_;
  bool is_mapped_ = false;
  bool is_active_ = false;
  bool on_all_workspaces_ = false;
  std::set<State> states_;
  // Those that the style keeps the user from, though some managers let the user have them.
  std::set<State> refused_states_;
  bool is_requesting_state_ = false;
  gfx::Rect geometry_;
  bool origin_is_known_ = true;
  gfx::Insets frame_;
  base::Lifetime lifetime_;
};

}  // namespace ui
