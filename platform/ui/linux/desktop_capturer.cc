#include "platform/ui/desktop_capturer.h"

#include "platform/ui/linux/x11_screen_capturer.h"
#include "platform/ui/linux/x11_window_capturer.h"

namespace ui {

std::unique_ptr<DesktopCapturer> DesktopCapturer::Create(DesktopSourceType type) {
  auto connection = x11::CaptureConnection::Open();
  if (!connection) return nullptr;
  switch (type) {
    case DesktopSourceType::kScreen:
      return x11::ScreenCapturer::Create(std::move(connection));
    case DesktopSourceType::kWindow:
      return x11::WindowCapturer::Create(std::move(connection));
  }
  return nullptr;
}

}  // namespace ui
