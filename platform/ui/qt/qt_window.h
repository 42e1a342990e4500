/*
 * Declares the Window that joins a Qt widget, an X11 window and an input filter. Visibility,
 * activity, bounds and show state are read from x11_, while style, constraints and the enabled
 * flag are kept here. Changes reach the delegate through AnnounceChanges alone, and close requests
 * and input by way of widget_ and input_filter_. The order of the members matters, both for
 * construction and for destruction.
 */
#pragma once

#include "platform/ui/linux/x11_window.h"
#include "platform/ui/qt/window_input_filter.h"
#include "platform/ui/qt/window_widget.h"
#include "platform/ui/window.h"

namespace ui {

// Qt draws the window and takes its input. Place and state are X11Window's: Qt's idea of them is
// a guess until the message loop has run, and merely follows.
class QtWindow final : public Window {
 public:
  QtWindow(const Params& params, WindowDelegate& delegate);

  QWidget& widget() { return widget_; }
  // After Close the widget stands in, so a dialog attached that late still has something whose
  // destruction rejects it.
  QObject& life() { return life_ ? *life_ : widget_; }

  // Window:
  void Close() override;
  void ShowInactive() override;
  void Hide() override;
  bool IsVisible() const override { return x11_.is_mapped(); }
  void Activate() override;
  void Deactivate() override;
  bool IsActive() const override { return x11_.is_active(); }
  void SetMinimized(bool minimized) override;
  void SetMaximized(bool maximized) override;
  void SetFullScreen(bool full_screen) override;
  bool IsFullScreen() const override;
  ShowState GetShowState() const override;
  void SetBounds(const gfx::Rect& bounds) override;
  gfx::Rect GetBounds() const override;
  gfx::Insets GetFrameInsets() const override;
  void SetSizeConstraints(const SizeConstraints& constraints) override;
  void SetStyle(const WindowStyle& style) override;
  const WindowStyle& GetStyle() const override { return style_; }
  // Only stores the flag. The input filter asks for it at each event, and the close handler at
  // each request.
  void SetEnabled(bool enabled) override { is_enabled_ = enabled; }
  bool IsEnabled() const override { return is_enabled_; }
  void SetAlwaysOnTop(bool on_top) override;
  bool IsAlwaysOnTop() const override;
  void SetVisibleOnAllWorkspaces(bool visible) override { x11_.SetOnAllWorkspaces(visible); }
  void SetSkipTaskbar(bool skip) override;
  void SetIgnoreMouseEvents(bool ignore) override;
  void FlashFrame(bool flash) override;
  void SetTitle(const std::string& title) override;
  void SetBackgroundColor(uint32_t argb) override;
  void SetIcon(const gfx::Image& icon) override;
  void SetIconBadge(const gfx::Image& badge, const std::string& description) override;
  void SetBar(View* bar, int height) override;
  uint64_t GetNativeHandle() const override { return widget_.winId(); }

 private:
  QRect GetInnerBounds() const;
  void SetInnerBounds(const gfx::Rect& wanted);
  void SetSizeLimits(QSize minimum, QSize maximum);
  void SetFlag(Qt::WindowType flag, bool on);
  void AnnounceChanges();

  WindowDelegate& delegate_;
  const bool has_frame_;
  // Comes before x11_ and input_filter_, which are built from its window id and handle and are
  // destroyed before it.
  WindowWidget widget_;
  X11Window x11_;
  WindowInputFilter input_filter_;
  WindowStyle style_;
  SizeConstraints constraints_;
  bool is_enabled_ = true;
  // Starts out true to cover the constructor, which clears it as its last step.
  bool is_changing_ = true;  // Holds announcements back.
  bool is_closed_ = false;

  // What the delegate knows.
  struct {
    // Updated only when the delegate is told. The first announcement reports whatever differs from
    // these defaults.
    ShowState show_state = ShowState::kNormal;
    gfx::Point origin;
    gfx::Size size;
    bool active = false;
  } announced_;

  // Declared last and so destroyed first: those who watch it are notified while the other members
  // still exist.
  std::unique_ptr<QObject> life_ = std::make_unique<QObject>();
};

}  // namespace ui
