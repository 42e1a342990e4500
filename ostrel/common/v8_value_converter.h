#pragma once

#include <v8.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/values.h"

namespace ostrel {

// Converts between value trees and script values. Getters that throw are logged and
// passed over.
class V8ValueConverter {
 public:
  // Nothing for undefined, a function or a symbol. Inside a list those become null, and inside a
  // dictionary they are left out; so is whatever lies more than 100 levels deep. A cycle ends in
  // null, and the holes of an array are dropped.
  static std::optional<base::Value> FromV8Value(v8::Isolate* isolate, v8::Local<v8::Value> value);

  static v8::Local<v8::Value> ToV8Value(v8::Isolate* isolate, const base::Value& value);
  static v8::Local<v8::Value> ToV8Object(v8::Isolate* isolate,
                                         const base::DictionaryValue& entries);
  static v8::Local<v8::Value> ToV8Array(v8::Isolate* isolate, const base::ListValue& list);

 private:
  explicit V8ValueConverter(v8::Isolate* isolate);

  std::optional<base::Value> FromValue(v8::Local<v8::Value> value);
  std::optional<base::Value> FromDate(v8::Local<v8::Object> date);
  base::Value FromContainer(v8::Local<v8::Object> object);
  base::Value FromArray(v8::Local<v8::Array> array);
  base::Value FromObject(v8::Local<v8::Object> object);
  v8::Local<v8::Value> Read(v8::Local<v8::Object> object, v8::Local<v8::Value> key);
  v8::Local<v8::Value> Read(v8::Local<v8::Array> array, uint32_t index);

  v8::Isolate* const isolate_;
  const v8::Local<v8::Context> context_;
  std::vector<v8::Local<v8::Object>> path_;
};

// A Node buffer with a copy of the bytes.
v8::Local<v8::Value> CopyToBuffer(v8::Isolate* isolate, std::string_view bytes);

}  // namespace ostrel
