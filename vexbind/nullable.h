#pragma once

#include <v8.h>

#include <optional>

#include "vexbind/function_template.h"

namespace vexbind {

// A parameter that takes a `T` or null, which leaves `value` empty: a function that may be empty,
// or the handle of a wrapped object. Anything else, undefined and a missing argument among it,
// throws a `Refusal` that says `kRefusal`.
template <typename T, const char* kRefusal, typename Refusal = TypeError>
struct Nullable {
  T value;
};

template <typename T, const char* kRefusal, typename Refusal>
struct Converter<Nullable<T, kRefusal, Refusal>> {
  static std::optional<Nullable<T, kRefusal, Refusal>> FromV8(v8::Isolate* isolate,
                                                              v8::Local<v8::Value> value) {
    if (value->IsNull()) return Nullable<T, kRefusal, Refusal>{};
    if (value->IsUndefined()) return std::nullopt;
    std::optional<T> converted = ConvertFromV8<T>(isolate, value);
    if (!converted) return std::nullopt;
    return Nullable<T, kRefusal, Refusal>{std::move(*converted)};
  }
};

namespace internal {

template <typename T, const char* kRefusal, typename Refusal>
struct ArgumentHolder<Nullable<T, kRefusal, Refusal>> {
  explicit ArgumentHolder(Arguments& args) : value(args.GetNext<Nullable<T, kRefusal, Refusal>>()) {
    if (!value) throw Refusal(kRefusal);
  }
  Nullable<T, kRefusal, Refusal>&& Get() { return std::move(*value); }
  std::optional<Nullable<T, kRefusal, Refusal>> value;
};

}  // namespace internal
}  // namespace vexbind
