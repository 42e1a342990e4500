#pragma once

#include <v8.h>

#include <optional>

#include "vexbind/converter.h"
#include "vexbind/error.h"

namespace vexbind {

// Reads the arguments of one call, from left to right.
class Arguments {
 public:
  explicit Arguments(const v8::FunctionCallbackInfo<v8::Value>& info) : info_(info) {}

  v8::Isolate* isolate() const { return info_.GetIsolate(); }
  int Length() const { return info_.Length(); }
  v8::Local<v8::Object> GetThis() const { return info_.This(); }
  bool IsConstructCall() const { return info_.IsConstructCall(); }

  // Moves on only if the next argument converts.
  template <typename T>
  std::optional<T> GetNext() {
    std::optional<T> value = ConvertFromV8<T>(isolate(), PeekNext());
    if (value) ++next_;
    return value;
  }

  // The same for an argument that has to be there.
  template <typename T>
  T Require() {
    std::optional<T> value = GetNext<T>();
    if (!value) ThrowError();
    return std::move(*value);
  }

  // Empty after the last argument.
  v8::Local<v8::Value> PeekNext() const;

  template <typename T>
  void Return(const T& value) {
    info_.GetReturnValue().Set(ConvertToV8(isolate(), value));
  }

  // Says that the next argument is missing or does not convert.
  TypeError ConversionError() const;
  [[noreturn]] void ThrowError() const { throw ConversionError(); }

  // The number that errors give to the first argument.
  void set_first_index(int index) { first_index_ = index; }

 private:
  const v8::FunctionCallbackInfo<v8::Value>& info_;
  int next_ = 0;
  int first_index_ = 0;
};

}  // namespace vexbind
