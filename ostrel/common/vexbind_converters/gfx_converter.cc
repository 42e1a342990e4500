#include "ostrel/common/vexbind_converters/gfx_converter.h"

#include <algorithm>
#include <limits>

#include "vexbind/dictionary.h"

namespace vexbind {
namespace {

std::optional<std::pair<int, int>> ReadIntegers(v8::Isolate* isolate, v8::Local<v8::Value> value,
                                                const char* first_key, const char* second_key) {
  const std::optional<Dictionary> object = ConvertFromV8<Dictionary>(isolate, value);
  if (!object) return std::nullopt;
  const std::optional<int> first = object->Get<int>(first_key);
  const std::optional<int> second = object->Get<int>(second_key);
  if (!first || !second) return std::nullopt;
  return std::pair(*first, *second);
}

int LengthThatFits(int start, int length) {
  return std::min(length, std::numeric_limits<int>::max() - std::max(start, 0));
}

}  // namespace

v8::Local<v8::Value> Converter<gfx::Point>::ToV8(v8::Isolate* isolate, gfx::Point point) {
  return Dictionary::CreateSimple(isolate).Set("x", point.x).Set("y", point.y).GetHandle();
}

std::optional<gfx::Point> Converter<gfx::Point>::FromV8(v8::Isolate* isolate,
                                                        v8::Local<v8::Value> value) {
  const auto point = ReadIntegers(isolate, value, "x", "y");
  if (!point) return std::nullopt;
  return gfx::Point{point->first, point->second};
}

v8::Local<v8::Value> Converter<gfx::Size>::ToV8(v8::Isolate* isolate, gfx::Size size) {
  return Dictionary::CreateSimple(isolate)
      .Set("width", size.width)
      .Set("height", size.height)
      .GetHandle();
}

std::optional<gfx::Size> Converter<gfx::Size>::FromV8(v8::Isolate* isolate,
                                                      v8::Local<v8::Value> value) {
  const auto size = ReadIntegers(isolate, value, "width", "height");
  if (!size) return std::nullopt;
  return gfx::Size{std::max(size->first, 0), std::max(size->second, 0)};
}

v8::Local<v8::Value> Converter<gfx::Rect>::ToV8(v8::Isolate* isolate, const gfx::Rect& rect) {
  return Dictionary::CreateSimple(isolate)
      .Set("x", rect.x)
      .Set("y", rect.y)
      .Set("width", rect.width)
      .Set("height", rect.height)
      .GetHandle();
}

std::optional<gfx::Rect> Converter<gfx::Rect>::FromV8(v8::Isolate* isolate,
                                                      v8::Local<v8::Value> value) {
  const std::optional<gfx::Point> origin = ConvertFromV8<gfx::Point>(isolate, value);
  const std::optional<gfx::Size> size = ConvertFromV8<gfx::Size>(isolate, value);
  if (!origin || !size) return std::nullopt;
  return gfx::Rect{origin->x, origin->y, LengthThatFits(origin->x, size->width),
                   LengthThatFits(origin->y, size->height)};
}

v8::Local<v8::Value> Converter<ui::Display>::ToV8(v8::Isolate* isolate,
                                                  const ui::Display& display) {
  return Dictionary::CreateSimple(isolate)
      .Set("id", display.id)
      .Set("bounds", display.bounds)
      .Set("workArea", display.work_area)
      .Set("size", display.bounds.size())
      .Set("workAreaSize", display.work_area.size())
      .Set("scaleFactor", display.scale_factor)
      .Set("rotation", display.rotation)
      .Set("touchSupport", display.has_touch ? "available" : "unavailable")
      .GetHandle();
}

}  // namespace vexbind
