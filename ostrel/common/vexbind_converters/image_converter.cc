#include "ostrel/common/vexbind_converters/image_converter.h"

namespace vexbind {

using ostrel::api::NativeImage;

std::optional<Handle<NativeImage>> Converter<Handle<NativeImage>>::FromV8(
    v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (const auto image = ConvertFromV8<NativeImage*>(isolate, value)) return CreateHandle(*image);

  const auto path = ConvertFromV8<std::filesystem::path>(isolate, value);
  if (!path || path->empty()) return std::nullopt;
  const Handle<NativeImage> loaded = NativeImage::CreateFromPath(isolate, *path);
  if (!loaded || loaded->image().IsEmpty()) return std::nullopt;
  return loaded;
}

v8::Local<v8::Value> Converter<gfx::Image>::ToV8(v8::Isolate* isolate, const gfx::Image& image) {
  return NativeImage::Create(isolate, image).ToV8();
}

std::optional<gfx::Image> Converter<gfx::Image>::FromV8(v8::Isolate* isolate,
                                                        v8::Local<v8::Value> value) {
  if (value->IsNull()) return gfx::Image();
  const auto image = ConvertFromV8<Handle<NativeImage>>(isolate, value);
  if (!image) return std::nullopt;
  return (*image)->image();
}

}  // namespace vexbind
