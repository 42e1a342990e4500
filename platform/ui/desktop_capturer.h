#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/desktop_frame.h"

namespace ui {

enum class DesktopSourceType { kScreen, kWindow };

struct DesktopSource {
  int64_t id = 0;     // The one the engine's own capture knows the source by.
  std::string title;  // UTF-8; empty for screens.
};

// Lists the screens or the windows of the desktop and takes their pictures. It talks to the
// display over a connection of its own, so it may live on any one thread.
class DesktopCapturer {
 public:
  // Null when the display or the extensions that the type needs cannot be reached.
  static std::unique_ptr<DesktopCapturer> Create(DesktopSourceType type);

  virtual ~DesktopCapturer() = default;

  // In the desktop's order; nothing when the list cannot be read.
  virtual std::optional<std::vector<DesktopSource>> GetSourceList() = 0;
  // False when there is no such source (any longer).
  virtual bool SelectSource(int64_t id) = 0;
  // Of the selected source, whole; nothing when it cannot be taken.
  virtual std::optional<DesktopFrame> CaptureFrame() = 0;
};

}  // namespace ui
