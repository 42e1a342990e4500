/*
 * Declares conversions that go one way, from script to native. GetWebInputEventType reads just the
 * type of an event, so that a caller can pick the key, mouse or wheel converter for the same
 * value.
 */
#pragma once

#include "platform/content/page_options.h"
#include "platform/ui/input_event.h"
#include "vexbind/converter.h"

// What scripts feed to a page: input events, device emulation and searches.
namespace vexbind {

// Tells which of the three event converters `value` is meant for.
ui::InputEvent::Type GetWebInputEventType(v8::Isolate* isolate, v8::Local<v8::Value> value);

// Requires type and keyCode.
template <>
struct Converter<ui::KeyEvent> {
  static std::optional<ui::KeyEvent> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value);
};

// Requires type, x and y.
template <>
struct Converter<ui::MouseEvent> {
  static std::optional<ui::MouseEvent> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value);
};

// Requires the same as a mouse event; deltas and ticks are optional.
template <>
struct Converter<ui::WheelEvent> {
  static std::optional<ui::WheelEvent> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value);
};

// Fails on an unknown screenPosition, but other unusable properties keep their defaults.
template <>
struct Converter<content::DeviceEmulationParams> {
  static std::optional<content::DeviceEmulationParams> FromV8(v8::Isolate* isolate,
                                                              v8::Local<v8::Value> value);
};

template <>
struct Converter<content::FindOptions> {
  static std::optional<content::FindOptions> FromV8(v8::Isolate* isolate,
                                                    v8::Local<v8::Value> value);
};

// Accepts three exact names, in their exact letter case.
template <>
struct Converter<content::StopFindAction> {
  static std::optional<content::StopFindAction> FromV8(v8::Isolate* isolate,
                                                       v8::Local<v8::Value> value);
};

}  // namespace vexbind
