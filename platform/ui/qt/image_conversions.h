#pragma once

#include <QIcon>
#include <QImage>

#include "platform/ui/image.h"

namespace gfx {

Image FromQImage(const QImage& bitmap);

// The image at scale 1.
QImage ToQImage(const Image& image);

// Every bitmap of the image, for the toolkit to choose from.
QIcon ToQIcon(const Image& image);

}  // namespace gfx
