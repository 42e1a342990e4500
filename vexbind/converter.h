#pragma once

#include <v8.h>

#include <concepts>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/gurl.h"

namespace vexbind {

// Specialised for each native type, with one or both of:
//
//   static v8::Local<v8::Value> ToV8(v8::Isolate*, const T&);
//   static std::optional<T> FromV8(v8::Isolate*, v8::Local<v8::Value>);
//
// FromV8 is strict, and leaves no exception behind.
template <typename T>
struct Converter;

// Never empty: what converts to an empty handle becomes undefined.
template <typename T>
v8::Local<v8::Value> ConvertToV8(v8::Isolate* isolate, const T& value) {
  const v8::Local<v8::Value> result = Converter<std::decay_t<const T>>::ToV8(isolate, value);
  if (result.IsEmpty()) return v8::Undefined(isolate);
  return result;
}

template <typename T>
std::optional<T> ConvertFromV8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (value.IsEmpty()) return std::nullopt;
  return Converter<T>::FromV8(isolate, value);
}

v8::Local<v8::String> StringToV8(v8::Isolate* isolate, std::string_view text);
v8::Local<v8::String> StringToSymbol(v8::Isolate* isolate, std::string_view text);

// The property or element; empty when reading it throws.
v8::Local<v8::Value> TryGet(v8::Isolate* isolate, v8::Local<v8::Object> object,
                            v8::Local<v8::Value> key);

template <>
struct Converter<std::nullptr_t> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, std::nullptr_t) {
    return v8::Null(isolate);
  }
};

template <>
struct Converter<bool> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, bool value);
  static std::optional<bool> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value);
};

// An integer type accepts only the whole numbers that it can hold.
template <typename T>
requires std::is_arithmetic_v<T>
struct Converter<T> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, T value) {
    return v8::Number::New(isolate, static_cast<double>(value));
  }

  static std::optional<T> FromV8(v8::Isolate*, v8::Local<v8::Value> value) {
    if (!value->IsNumber()) return std::nullopt;
    const double number = value.As<v8::Number>()->Value();
    if constexpr (std::is_integral_v<T>) {
      using Limits = std::numeric_limits<T>;
      const bool in_range = number >= Limits::min() && number < Limits::max() + 1.0;
      if (!in_range || static_cast<T>(number) != number) return std::nullopt;
    }
    return static_cast<T>(number);
  }
};

template <>
struct Converter<std::string_view> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, std::string_view text) {
    return StringToV8(isolate, text);
  }
};

template <>
struct Converter<const char*> : Converter<std::string_view> {};

template <>
struct Converter<std::string> : Converter<std::string_view> {
  static std::optional<std::string> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value);
};

// Null is the empty path. A string with a NUL in it names no file.
template <>
struct Converter<std::filesystem::path> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const std::filesystem::path& path);
  static std::optional<std::filesystem::path> FromV8(v8::Isolate* isolate,
                                                     v8::Local<v8::Value> value);
};

// Any string converts, to an invalid URL if need be.
template <>
struct Converter<GURL> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const GURL& url);
  static std::optional<GURL> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value);
};

template <std::derived_from<v8::Value> T>
struct Converter<v8::Local<T>> {
  static v8::Local<v8::Value> ToV8(v8::Isolate*, v8::Local<T> value) { return value; }

  static std::optional<v8::Local<T>> FromV8(v8::Isolate*, v8::Local<v8::Value> value) {
    if (!Is(*value, static_cast<T*>(nullptr))) return std::nullopt;
    return value.As<T>();
  }

 private:
  static bool Is(v8::Value*, std::same_as<v8::Value> auto*) { return true; }
  static bool Is(v8::Value* value, std::same_as<v8::Object> auto*) { return value->IsObject(); }
  static bool Is(v8::Value* value, v8::Array*) { return value->IsArray(); }
  static bool Is(v8::Value* value, v8::ArrayBufferView*) { return value->IsArrayBufferView(); }
  static bool Is(v8::Value* value, v8::External*) { return value->IsExternal(); }
  static bool Is(v8::Value* value, v8::Function*) { return value->IsFunction(); }
  static bool Is(v8::Value* value, v8::String*) { return value->IsString(); }
};

// Nothing is undefined.
template <typename T>
struct Converter<std::optional<T>> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const std::optional<T>& value) {
    return value ? ConvertToV8(isolate, *value) : v8::Local<v8::Value>();
  }
};

template <typename T>
struct Converter<std::vector<T>> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const std::vector<T>& list) {
    std::vector<v8::Local<v8::Value>> elements;
    elements.reserve(list.size());
    for (const T& element : list) elements.push_back(ConvertToV8(isolate, element));
    return v8::Array::New(isolate, elements.data(), elements.size());
  }

  static std::optional<std::vector<T>> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
    if (!value->IsArray()) return std::nullopt;
    const auto array = value.As<v8::Array>();
    std::vector<T> list;
    for (uint32_t i = 0, length = array->Length(); i < length; ++i) {
      auto element = ConvertFromV8<T>(isolate, TryGet(isolate, array, ConvertToV8(isolate, i)));
      if (!element) return std::nullopt;
      list.push_back(std::move(*element));
    }
    return list;
  }
};

// An object's own enumerable properties, less those that are no strings.
template <>
struct Converter<std::map<std::string, std::string>> {
  static std::optional<std::map<std::string, std::string>> FromV8(v8::Isolate* isolate,
                                                                  v8::Local<v8::Value> value);
};

}  // namespace vexbind
