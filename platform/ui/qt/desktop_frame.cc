#include "platform/ui/desktop_frame.h"

#include <QImage>

#include "platform/ui/qt/image_conversions.h"

namespace ui {

gfx::Image DesktopFrame::ToImage(gfx::Size target) const {
  if (size.width <= 0 || size.height <= 0 || target.width <= 0 || target.height <= 0 ||
      pixels.size() < static_cast<size_t>(stride) * size.height) {
    return {};
  }
  // This format reads the alpha byte as opaque whatever it holds.
  const QImage frame(pixels.data(), size.width, size.height, stride, QImage::Format_RGB32);
  return gfx::FromQImage(
      frame.scaled(target.width, target.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
          .convertToFormat(QImage::Format_ARGB32));
}

}  // namespace ui
