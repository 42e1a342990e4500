#pragma once

#include "platform/ui/geometry.h"
#include "platform/ui/screen.h"
#include "vexbind/converter.h"

namespace vexbind {

template <>
struct Converter<gfx::Point> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, gfx::Point point);
  static std::optional<gfx::Point> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value);
};

// A negative width or height becomes 0.
template <>
struct Converter<gfx::Size> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, gfx::Size size);
  static std::optional<gfx::Size> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value);
};

// The size is also cut where the far edges would not fit an int.
template <>
struct Converter<gfx::Rect> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const gfx::Rect& rect);
  static std::optional<gfx::Rect> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value);
};

template <>
struct Converter<ui::Display> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const ui::Display& display);
};

}  // namespace vexbind
