#pragma once

#include <memory>
#include <vector>

#include "platform/ui/desktop_capturer.h"
#include "platform/ui/linux/x11_capture_connection.h"

namespace ui::x11 {

// The screens are the server's monitors, known by the atoms of their names.
class ScreenCapturer final : public DesktopCapturer {
 public:
  // Null without RandR 1.5.
  static std::unique_ptr<ScreenCapturer> Create(std::unique_ptr<CaptureConnection> connection);

  // DesktopCapturer:
  std::optional<std::vector<DesktopSource>> GetSourceList() override;
  bool SelectSource(int64_t id) override;
  std::optional<DesktopFrame> CaptureFrame() override;

 private:
  explicit ScreenCapturer(std::unique_ptr<CaptureConnection> connection)
      : connection_(std::move(connection)) {}

  struct Monitor {
    int64_t id;
    gfx::Rect bounds;
  };

  // In the server's order, as the engine's own capture lists them.
  std::optional<std::vector<Monitor>> GetMonitors() const;
  std::optional<gfx::Rect> FindMonitor(int64_t id) const;

  const std::unique_ptr<CaptureConnection> connection_;
  std::optional<int64_t> selected_;
};

}  // namespace ui::x11
