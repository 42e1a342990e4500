#include "ostrel/browser/native_window_views.h"
#include "platform/ui/screen.h"

namespace ostrel {
namespace {

using enum ui::ShowState;

// The window messages that scripts can hook, and the kinds of size message.
constexpr uint32_t kMoveMessage = 3;
constexpr uint32_t kSizeMessage = 5;
enum SizeType { kSizeRestored, kSizeMinimized, kSizeMaximized };

uint64_t PackWords(uint16_t low, uint16_t high) { return uint64_t{high} << 16 | low; }

ui::Display DisplayOf(const NativeWindowViews& window) {
  return ui::Screen::Get().GetDisplayNearestPoint(window.GetBounds().origin());
}

}  // namespace

void NativeWindowViews::Maximize() {
  if (!thick_frame_) {
    // Full screen goes on, and gives way to the work area when it ends.
    if (bounds_before_full_screen_) {
      if (!bounds_before_maximize_) {
        bounds_before_maximize_ =
            std::exchange(*bounds_before_full_screen_, DisplayOf(*this).work_area);
      }
    } else {
      FillArea(bounds_before_maximize_, DisplayOf(*this).work_area);
    }
    return;
  }
  if (!widget_->IsVisible()) {
    SetBlocksParent(true);
    widget_->ShowInactive();
    widget_->Activate();
  }
  widget_->SetMaximized(true);
  widget_->SetMinimized(false);
}

void NativeWindowViews::Unmaximize() {
  if (thick_frame_) {
    Restore();
  } else if (bounds_before_full_screen_) {
    if (bounds_before_maximize_) {
      bounds_before_full_screen_ = *std::exchange(bounds_before_maximize_, std::nullopt);
    }
  } else {
    LeaveArea(bounds_before_maximize_);
  }
}

void NativeWindowViews::Minimize() {
  SetBlocksParent(true);
  widget_->ShowInactive();
  widget_->SetMinimized(true);
}

void NativeWindowViews::Restore() {
  if (IsMinimized()) {
    widget_->SetMinimized(false);
    widget_->Activate();
  } else {
    widget_->SetMaximized(false);
  }
}

// Observers hear of it before the window changes.
void NativeWindowViews::SetFullScreen(bool full_screen) {
  const ui::ShowState state = full_screen ? kFullScreen : kNormal;
  const bool was_full_screen =
      last_window_state_ == kFullScreen || (IsMinimized() && IsFullscreen());
  if (!fullscreenable_ || full_screen == was_full_screen) return;

  last_window_state_ = state;
  Notify(full_screen ? &NativeWindowObserver::OnWindowEnterFullScreen
                     : &NativeWindowObserver::OnWindowLeaveFullScreen);
  if (last_window_state_ != state) return;

  if (thick_frame_) {
    const gfx::Rect normal_bounds = last_normal_bounds_;
    widget_->SetFullScreen(full_screen);
    if (widget_->GetShowState() == kNormal) widget_->SetBounds(normal_bounds);
    HandleSizeEvent();
  } else if (full_screen) {
    FillArea(bounds_before_full_screen_, DisplayOf(*this).bounds);
  } else {
    LeaveArea(bounds_before_full_screen_);
  }
}

void NativeWindowViews::FillArea(std::optional<gfx::Rect>& restore_bounds, const gfx::Rect& area) {
  if (!restore_bounds) restore_bounds = GetBounds();
  widget_->SetBounds(area);
}

void NativeWindowViews::LeaveArea(std::optional<gfx::Rect>& restore_bounds) {
  if (const std::optional<gfx::Rect> bounds = std::exchange(restore_bounds, std::nullopt)) {
    widget_->SetBounds(*bounds);
  }
}

void NativeWindowViews::HandleSizeEvent() {
  ui::ShowState state = widget_->GetShowState();
  if (state == kNormal && bounds_before_full_screen_) state = kFullScreen;
  const ui::ShowState before = std::exchange(last_window_state_, state);
  if (state == before) return;

  // Minimizing changes no bounds, so no other size message comes of it.
  if (state == kMinimized || before == kMinimized) SendSizeMessage();
  if (state == kNormal) widget_->SetBounds(last_normal_bounds_);
  if (before == kFullScreen && state != kMinimized) {
    Notify(&NativeWindowObserver::OnWindowLeaveFullScreen);
  }
  switch (state) {
    case kMinimized:
      Notify(&NativeWindowObserver::OnWindowMinimize);
      break;
    case kMaximized:
      Notify(&NativeWindowObserver::OnWindowMaximize);
      break;
    case kFullScreen:
      Notify(&NativeWindowObserver::OnWindowEnterFullScreen);
      break;
    case kNormal:
      if (before == kMinimized) Notify(&NativeWindowObserver::OnWindowRestore);
      if (before == kMaximized) Notify(&NativeWindowObserver::OnWindowUnmaximize);
      break;
  }
}

void NativeWindowViews::OnMoved() {
  RememberNormalBounds();
  const gfx::Rect inner = gfx::Inset(widget_->GetBounds(), widget_->GetFrameInsets());
  Notify(&NativeWindowObserver::OnWindowMessage, kMoveMessage, 0, PackWords(inner.x, inner.y));
  Notify(&NativeWindowObserver::OnWindowMove);
}

void NativeWindowViews::OnResized() {
  RememberNormalBounds();
  SendSizeMessage();
  Notify(&NativeWindowObserver::OnWindowResize);
}

void NativeWindowViews::SendSizeMessage() {
  const gfx::Rect inner = gfx::Inset(widget_->GetBounds(), widget_->GetFrameInsets());
  const SizeType type = IsMinimized()   ? kSizeMinimized
                        : IsMaximized() ? kSizeMaximized
                                        : kSizeRestored;
  Notify(&NativeWindowObserver::OnWindowMessage, kSizeMessage, type,
         IsMinimized() ? 0 : PackWords(inner.width, inner.height));
}

void NativeWindowViews::RememberNormalBounds() {
  if (widget_->GetShowState() == kNormal) last_normal_bounds_ = widget_->GetBounds();
}

}  // namespace ostrel
