#pragma once

#include <memory>

#include "platform/ui/desktop_capturer.h"
#include "platform/ui/linux/x11_capture_connection.h"

namespace ui::x11 {

// The windows are those the window manager lists as clients. Their pictures come from the
// server's off-screen copies, so covered parts are there too.
class WindowCapturer final : public DesktopCapturer {
 public:
  // Null without the Composite and Damage extensions.
  static std::unique_ptr<WindowCapturer> Create(std::unique_ptr<CaptureConnection> connection);

  ~WindowCapturer() override;

  // DesktopCapturer:
  std::optional<std::vector<DesktopSource>> GetSourceList() override;
  bool SelectSource(int64_t id) override;
  std::optional<DesktopFrame> CaptureFrame() override;

 private:
  WindowCapturer(std::unique_ptr<CaptureConnection> connection, uint8_t first_damage_event)
      : connection_(std::move(connection)), first_damage_event_(first_damage_event) {}

  std::optional<std::vector<xcb_window_t>> GetClientList() const;
  // Until the owner has drawn what the server newly keeps off screen.
  void AwaitRepaint() const;
  void Unselect();

  const std::unique_ptr<CaptureConnection> connection_;
  const uint8_t first_damage_event_;
  xcb_window_t selected_ = XCB_WINDOW_NONE;
  uint32_t damage_ = 0;
};

}  // namespace ui::x11
