#pragma once

#include "ostrel/common/api/ostrel_api_native_image.h"
#include "platform/ui/image.h"

namespace vexbind {

// A NativeImage, or the path of a file that holds an image. Never an empty handle.
template <>
struct Converter<Handle<ostrel::api::NativeImage>> {
  static v8::Local<v8::Value> ToV8(v8::Isolate*, const Handle<ostrel::api::NativeImage>& image) {
    return image.ToV8();
  }
  static std::optional<Handle<ostrel::api::NativeImage>> FromV8(v8::Isolate* isolate,
                                                                v8::Local<v8::Value> value);
};

// The same, or null for the empty image.
template <>
struct Converter<gfx::Image> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const gfx::Image& image);
  static std::optional<gfx::Image> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value);
};

}  // namespace vexbind
