#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/geometry.h"

namespace gfx {

enum class ImageFormat { kPng, kJpeg };

// A picture as one bitmap per scale factor. Copies are cheap and independent.
class Image {
 public:
  // The backend's side; see qt/image_conversions.h.
  struct Bitmaps;

  Image() = default;
  explicit Image(std::shared_ptr<const Bitmaps> bitmaps) : bitmaps_(std::move(bitmaps)) {}

  // The image of an .ico file at 256 x 256. Where it serves as an icon, the file's own sizes count.
  static Image FromIconFile(std::string_view bytes);

  // Decodes `bytes` as the first of `formats` that fits. False, and no change, when none does.
  bool AddRepresentation(std::string_view bytes, float scale,
                         std::initializer_list<ImageFormat> formats = {ImageFormat::kPng,
                                                                       ImageFormat::kJpeg});

  bool IsEmpty() const { return !bitmaps_; }
  Size size() const;

  // These give the image at scale 1, and nothing for an empty one.
  std::string ToPng() const;
  std::string ToJpeg(int quality) const;
  // Premultiplied ARGB, one 32-bit word of the machine per pixel.
  std::string ToPixels() const;

  const Bitmaps* bitmaps() const { return bitmaps_.get(); }

 private:
  std::shared_ptr<const Bitmaps> bitmaps_;
};

}  // namespace gfx
