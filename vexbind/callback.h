#pragma once

#include <v8.h>

#include <array>
#include <functional>
#include <memory>

#include "vexbind/function_template.h"
#include "vexbind/per_isolate_data.h"

namespace vexbind {

// Calls a script function; see PerIsolateData::Call.
template <typename... Args>
v8::Local<v8::Value> CallFunction([[maybe_unused]] v8::Isolate* isolate,
                                  v8::Local<v8::Function> function, v8::Local<v8::Value> receiver,
                                  const Args&... args) {
  std::array<v8::Local<v8::Value>, sizeof...(Args)> arguments{ConvertToV8(isolate, args)...};
  return PerIsolateData::Current()->Call(function, receiver, arguments);
}

// Calls the object's method, if it has one of that name.
template <typename... Args>
v8::Local<v8::Value> CallMethod(v8::Isolate* isolate, v8::Local<v8::Object> object,
                                std::string_view name, const Args&... args) {
  const auto method = ConvertFromV8<v8::Local<v8::Function>>(
      isolate, TryGet(isolate, object, StringToSymbol(isolate, name)));
  return method ? CallFunction(isolate, *method, object, args...) : v8::Local<v8::Value>();
}

template <typename... Args>
void EmitEvent(v8::Isolate* isolate, v8::Local<v8::Object> object, std::string_view name,
               const Args&... args) {
  CallMethod(isolate, object, "emit", name, args...);
}

namespace internal {

// Keeps a script function alive. Copies may travel to other threads and end there; the function
// is let go on its own thread.
class SafeV8Function {
 public:
  SafeV8Function(v8::Isolate* isolate, v8::Local<v8::Function> function);

  // False once the function's isolate has ended.
  bool IsAlive() const;
  v8::Local<v8::Function> NewHandle() const;

 private:
  class Record;
  std::shared_ptr<std::weak_ptr<Record>> record_;
};

// A script function that runs `translator` on its first call and throws on every later one.
v8::Local<v8::Value> CreateFunctionFromTranslator(v8::Isolate* isolate, NativeFunction translator);

}  // namespace internal

template <typename Result, typename... Parameters>
struct Converter<std::function<Result(Parameters...)>> {
  using Callback = std::function<Result(Parameters...)>;

  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const Callback& callback) {
    return internal::CreateFunctionFromTranslator(isolate, ToNativeFunction(callback));
  }

  // When the function throws, or its result does not convert, the callback answers Result().
  static std::optional<Callback> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
    if (!value->IsFunction()) return std::nullopt;
    return [isolate, kept = internal::SafeV8Function(isolate, value.As<v8::Function>())](
               Parameters... args) -> Result {
      if (!kept.IsAlive()) return Result();
      // The script may destroy this callback while it runs.
      v8::Isolate* const caller = isolate;
      const v8::HandleScope handles(caller);
      const v8::Local<v8::Function> function = kept.NewHandle();
      [[maybe_unused]] const auto result = CallFunction(caller, function, function, args...);
      if constexpr (!std::is_void_v<Result>)
        return ConvertFromV8<Result>(caller, result).value_or(Result());
    };
  }
};

}  // namespace vexbind
