#pragma once

#include <filesystem>
#include <string>

#include "platform/ui/image.h"
#include "vexbind/wrappable.h"

namespace ostrel::api {

// An image as scripts hold it.
class NativeImage : public vexbind::Wrappable<NativeImage> {
 public:
  static constexpr char kClassName[] = "NativeImage";
  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);

  static vexbind::Handle<NativeImage> Create(v8::Isolate* isolate, gfx::Image image);
  static vexbind::Handle<NativeImage> CreateEmpty(v8::Isolate* isolate);
  // Loads the file with its variants for other scales ("icon@2x.png"), also from an archive.
  static vexbind::Handle<NativeImage> CreateFromPath(v8::Isolate* isolate,
                                                     const std::filesystem::path& path);

  explicit NativeImage(gfx::Image image) : image_(std::move(image)) {}

  const gfx::Image& image() const { return image_; }

 private:
  void AfterInit() override;
  void WillDestroy() override;

  v8::Local<v8::Value> ToPNG() const;
  v8::Local<v8::Value> ToJPEG(int quality) const;
  v8::Local<v8::Value> ToBitmap() const;
  std::string ToDataURL() const;
  bool IsEmpty() const { return image_.IsEmpty(); }
  gfx::Size GetSize() const { return image_.size(); }

  const gfx::Image image_;
};

}  // namespace ostrel::api
