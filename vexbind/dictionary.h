#pragma once

#include <v8.h>

#include <optional>
#include <string_view>

#include "vexbind/callback.h"

namespace vexbind {

// A view of a script object for keyed reads and writes, which never throw. It holds a local handle
// and so belongs on the stack.
class Dictionary {
 public:
  Dictionary(v8::Isolate* isolate, v8::Local<v8::Object> object)
      : isolate_(isolate), object_(object) {}

  static Dictionary CreateEmpty(v8::Isolate* isolate);
  // An empty object with the hidden value "simple", which marks plain data to be copied by value.
  static Dictionary CreateSimple(v8::Isolate* isolate);

  v8::Isolate* isolate() const { return isolate_; }
  v8::Local<v8::Object> GetHandle() const { return object_; }

  // Nothing when the key is absent or its value does not convert. Sees inherited properties.
  template <typename T>
  std::optional<T> Get(std::string_view key) const {
    return ConvertFromV8<T>(isolate_, GetValue(key));
  }

  template <typename T>
  Dictionary& Set(std::string_view key, const T& value) {
    return SetValue(key, ConvertToV8(isolate_, value));
  }

  template <typename Function>
  Dictionary& SetMethod(std::string_view key, Function function) {
    return Set(key, CreateFunction(isolate_, ToNativeFunction(std::move(function))));
  }

  // Hidden values are invisible to scripts. One that was never set is undefined.
  v8::Local<v8::Value> GetHidden(std::string_view key) const;

  template <typename T>
  Dictionary& SetHidden(std::string_view key, const T& value) {
    return SetHiddenValue(key, ConvertToV8(isolate_, value));
  }

 private:
  v8::Local<v8::Value> GetValue(std::string_view key) const;
  Dictionary& SetValue(std::string_view key, v8::Local<v8::Value> value);
  Dictionary& SetHiddenValue(std::string_view key, v8::Local<v8::Value> value);
  v8::Local<v8::Private> PrivateKey(std::string_view key) const;

  v8::Isolate* isolate_;
  v8::Local<v8::Object> object_;
};

// Any object but a function.
template <>
struct Converter<Dictionary> {
  static v8::Local<v8::Value> ToV8(v8::Isolate*, const Dictionary& dictionary) {
    return dictionary.GetHandle();
  }
  static std::optional<Dictionary> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value);
};

}  // namespace vexbind
