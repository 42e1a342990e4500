#pragma once

#include "ostrel/common/v8_value_converter.h"
#include "vexbind/converter.h"

namespace vexbind {

template <>
struct Converter<base::Value> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const base::Value& value) {
    return ostrel::V8ValueConverter::ToV8Value(isolate, value);
  }
  static std::optional<base::Value> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
    return ostrel::V8ValueConverter::FromV8Value(isolate, value);
  }
};

template <>
struct Converter<base::DictionaryValue> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const base::DictionaryValue& entries) {
    return ostrel::V8ValueConverter::ToV8Object(isolate, entries);
  }
  static std::optional<base::DictionaryValue> FromV8(v8::Isolate* isolate,
                                                     v8::Local<v8::Value> value) {
    std::optional<base::Value> tree = ConvertFromV8<base::Value>(isolate, value);
    if (!tree || !tree->is_object()) return std::nullopt;
    return std::move(tree->get_ref<base::DictionaryValue&>());
  }
};

template <>
struct Converter<base::ListValue> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const base::ListValue& list) {
    return ostrel::V8ValueConverter::ToV8Array(isolate, list);
  }
  static std::optional<base::ListValue> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
    std::optional<base::Value> tree = ConvertFromV8<base::Value>(isolate, value);
    if (!tree || !tree->is_array()) return std::nullopt;
    return std::move(tree->get_ref<base::ListValue&>());
  }
};

}  // namespace vexbind
