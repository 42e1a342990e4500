/*
 * Implements an image as a set of bitmaps for different scale factors, on top of QImage. Bytes
 * come in through AddRepresentation or FromIconFile, and a ready QImage through FromQImage. The
 * encoders and ToPixels first go through ToQImage, which picks one bitmap and brings it to the
 * size at scale 1, while ToQIcon passes on all bitmaps. An empty image gives empty results
 * throughout.
 */
#include "platform/ui/image.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/ui/qt/image_conversions.h"

namespace gfx {

// The size is in units of scale 1, whatever the scale of the bitmaps. AddRepresentation replaces
// this struct with a changed copy, so other holders of the old one see no change.
struct Image::Bitmaps {
  QSize size;
  std::map<float, QImage> by_scale;  // Never empty.
  std::vector<QImage> icon_frames;
};

namespace {

constexpr QSize kIconFileSize(256, 256);
// A tiny scale factor must not make a small file into an image that no memory holds.
constexpr double kMaxPixels = 1 << 26;

QImage Resized(const QImage& bitmap, QSize size) {
  return bitmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::string Encode(const QImage& bitmap, const char* format, int quality = -1) {
  QBuffer buffer;
  if (bitmap.isNull() || !bitmap.save(&buffer, format, quality)) return {};
  return buffer.data().toStdString();
}

QImage Decode(std::string_view bytes, std::initializer_list<ImageFormat> formats) {
  for (const ImageFormat format : formats) {
    const bool is_png = format == ImageFormat::kPng;
    // The decoders complain on standard error about bytes of another format.
    if (!bytes.starts_with(is_png ? "\x89PNG" : "\xff\xd8")) continue;
    // The first listed format whose leading bytes match decides: if decoding then fails, the
    // result is null and the remaining formats are not tried.
    return QImage::fromData(QByteArrayView(bytes.data(), bytes.size()), is_png ? "PNG" : "JPEG");
  }
  return {};
}

}  // namespace

Image Image::FromIconFile(std::string_view bytes) {
  QBuffer buffer;
  buffer.setData(QByteArray(bytes.data(), bytes.size()));
  QImageReader reader(&buffer, "ICO");
  std::vector<QImage> frames;
  for (int index = 0; index < reader.imageCount() && reader.jumpToImage(index); ++index) {
    if (QImage frame = reader.read(); !frame.isNull()) frames.push_back(std::move(frame));
  }
  if (frames.empty()) return {};

  // The widest frame stands for the whole file at scale 1, enlarged if need be: a file with
  // nothing above 48 pixels still yields 256 by 256. The untouched frames are kept for ToQIcon.
  const QImage largest = Resized(std::ranges::max(frames, {}, &QImage::width), kIconFileSize);
  return Image(std::make_shared<Bitmaps>(Bitmaps{kIconFileSize, {{1, largest}}, frames}));
}

bool Image::AddRepresentation(std::string_view bytes, float scale,
                              std::initializer_list<ImageFormat> formats) {
  const QImage bitmap = Decode(bytes, formats);
  // Written this way round, the test also refuses a scale that is not a number.
  if (bitmap.isNull() || !(scale > 0)) return false;
  const double width = std::max(1.0f, bitmap.width() / scale);
  const double height = std::max(1.0f, bitmap.height() / scale);
  // A bitmap of 1000 by 1000 at scale 0.1 would measure 10000 by 10000, over the limit of
  // 67108864, and is refused.
  if (width * height > kMaxPixels) return false;

  // The first representation fixes the size: 200 by 100 at scale 2 makes 100 by 50, and later ones
  // do not alter it. A second bitmap for the same scale is dropped, yet the call returns true.
  auto bitmaps = std::make_shared<Bitmaps>(bitmaps_ ? *bitmaps_ : Bitmaps{QSize(width, height)});
  bitmaps->by_scale.try_emplace(scale, bitmap);
  bitmaps_ = std::move(bitmaps);
  return true;
}

Size Image::size() const {
  return IsEmpty() ? Size() : Size{bitmaps_->size.width(), bitmaps_->size.height()};
}

std::string Image::ToPng() const { return Encode(ToQImage(*this), "PNG"); }

std::string Image::ToJpeg(int quality) const {
  return Encode(ToQImage(*this), "JPEG", std::clamp(quality, 0, 100));
}

std::string Image::ToPixels() const {
  const QImage bitmap = ToQImage(*this).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (bitmap.isNull()) return {};
  return std::string(reinterpret_cast<const char*>(bitmap.constBits()), bitmap.sizeInBytes());
}

Image FromQImage(const QImage& bitmap) {
  if (bitmap.isNull()) return {};
  return Image(std::make_shared<Image::Bitmaps>(Image::Bitmaps{bitmap.size(), {{1, bitmap}}}));
}

QImage ToQImage(const Image& image) {
  if (image.IsEmpty()) return {};
  const auto& by_scale = image.bitmaps()->by_scale;
  // Takes the smallest scale from 1 up, or else the largest below: 1.5 out of 0.5, 1.5 and 2, but
  // 0.75 out of 0.5 and 0.75. Stepping back is valid because the map has at least one entry.
  auto nearest = by_scale.lower_bound(1);
  if (nearest == by_scale.end()) --nearest;
  return Resized(nearest->second, image.bitmaps()->size);
}

QIcon ToQIcon(const Image& image) {
  QIcon icon;
  if (image.IsEmpty()) return icon;
  for (const QImage& frame : image.bitmaps()->icon_frames) {
    icon.addPixmap(QPixmap::fromImage(frame));
  }
  for (const auto& [scale, bitmap] : image.bitmaps()->by_scale) {
    icon.addPixmap(QPixmap::fromImage(bitmap));
  }
  return icon;
}

}  // namespace gfx
