#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ostrel/browser/native_window.h"
#include "ostrel/browser/ui/taskbar_host.h"
#include "ostrel/browser/ui/views/window_menu.h"
#include "platform/ui/window_delegate.h"

namespace ostrel {

// A NativeWindow on the screen: its state, its bounds, and the events that tell of their changes.
// What needs no decision is done on widget() directly.
class NativeWindowViews final : public NativeWindow, private ui::WindowDelegate {
 public:
  NativeWindowViews(content::WebContents& contents, const WindowOptions& options,
                    NativeWindowViews* parent);
  ~NativeWindowViews() override;

  // Applies what the constructor left, and ends by showing the window unless told not to.
  void InitFromOptions(const WindowOptions& options);

  // NativeWindow:
  void Close() override;
  void CloseImmediately() override;
  void Focus(bool focus) override;
  void SetFullScreen(bool full_screen) override;
  void HandleKeyboardEvent(const ui::KeyEvent& event) override { menu_.HandleKeyboardEvent(event); }
  ui::Window& widget() const override { return *widget_; }

  void Show();
  void ShowInactive();
  void Hide();
  bool is_modal() const { return is_modal_; }

  void Maximize();
  void Unmaximize();
  void Minimize();
  void Restore();
  bool IsMaximized() const { return widget_->GetShowState() == ui::ShowState::kMaximized; }
  bool IsMinimized() const { return widget_->GetShowState() == ui::ShowState::kMinimized; }
  void SetFullScreenable(bool fullscreenable) { fullscreenable_ = fullscreenable; }
  bool IsFullScreenable() const { return fullscreenable_; }

  // Bounds include the frame and the menu bar; content bounds are the page's.
  gfx::Rect GetBounds() const;
  void SetBounds(const gfx::Rect& bounds);
  void SetPosition(gfx::Point position);
  gfx::Size GetSize() const { return GetBounds().size(); }
  void SetSize(gfx::Size size);
  void Center();
  gfx::Rect GetContentBounds() const;
  void SetContentBounds(const gfx::Rect& bounds);
  gfx::Size GetContentSize() const { return GetContentBounds().size(); }
  void SetContentSize(gfx::Size size);

  // A dimension of 0 is unbounded, but setting 0 x 0 changes nothing.
  gfx::Size GetMinimumSize() const { return GetSizeConstraints().minimum; }
  void SetMinimumSize(gfx::Size size) { SetSizeConstraints({.minimum = size}); }
  gfx::Size GetMaximumSize() const { return GetSizeConstraints().maximum; }
  void SetMaximumSize(gfx::Size size) { SetSizeConstraints({.maximum = size}); }

  void SetStyleFlag(bool ui::WindowStyle::*flag, bool on);
  void SetFocusable(bool focusable);
  void SetSkipTaskbar(bool skip);
  void SetBackgroundColor(const std::string& color);
  void SetTitle(const std::string& title);
  const std::string& GetTitle() const { return title_; }

  // Null removes the menu. A window without a frame takes only its accelerators.
  void SetMenu(OstrelMenuModel* model);
  WindowMenu& menu() { return menu_; }

  TaskbarHost& taskbar_host() { return taskbar_host_; }

 private:
  // ui::WindowDelegate:
  void OnCloseRequested() override { Close(); }
  void OnActivationChanged(bool active) override;
  void OnShowStateChanged() override { HandleSizeEvent(); }
  void OnMoved() override;
  void OnResized() override;
  void OnAppCommand(ui::AppCommand command) override;
  ui::HitTest NonClientHitTest(gfx::Point point) const override;

  // Tells the observers if the show state is no longer the one they know.
  void HandleSizeEvent();
  void SendSizeMessage();
  void RememberNormalBounds();
  // Without a thick frame, maximized and full screen are only bounds.
  void FillArea(std::optional<gfx::Rect>& restore_bounds, const gfx::Rect& area);
  void LeaveArea(std::optional<gfx::Rect>& restore_bounds);

  void PlaceMenuBar(ui::View* bar);

  gfx::Insets GetContentInsets() const;
  gfx::Rect ContentBoundsToWindowBounds(const gfx::Rect& bounds) const;
  gfx::Rect WindowBoundsToContentBounds(const gfx::Rect& bounds) const;
  ui::SizeConstraints GetSizeConstraints() const;
  // A minimum or a maximum that `constraints` lacks stays as it is.
  void SetSizeConstraints(const ui::SizeConstraints& constraints);
  void SetContentSizeConstraints(const ui::SizeConstraints& constraints);
  void InitSizeConstraints(const WindowOptions& options);

  // Calls nest: the window is enabled again when each `false` has had its `true`.
  void SetEnabled(bool enable);
  void SetBlocksParent(bool blocks);
  NativeWindowViews* parent() const;

  const std::weak_ptr<NativeWindow> parent_;
  const bool is_modal_;
  const bool thick_frame_;
  const bool use_content_size_;
  const std::unique_ptr<ui::Window> widget_;
  TaskbarHost taskbar_host_;
  WindowMenu menu_{*widget_, std::bind_front(&NativeWindowViews::PlaceMenuBar, this)};

  std::string title_;
  bool fullscreenable_ = true;
  bool blocks_parent_ = false;
  int disable_count_ = 0;
  int menu_bar_height_ = 0;  // While it shows.
  ui::SizeConstraints content_size_constraints_;

  ui::ShowState last_window_state_ = ui::ShowState::kNormal;
  gfx::Rect last_normal_bounds_;
  std::optional<gfx::Rect> bounds_before_maximize_;
  std::optional<gfx::Rect> bounds_before_full_screen_;
};

}  // namespace ostrel
