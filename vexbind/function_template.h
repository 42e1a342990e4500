#pragma once

#include <v8.h>

#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>

#include "vexbind/arguments.h"

namespace vexbind {

class WrappableBase;

// A native function in the one shape that V8 gets to see.
using NativeFunction = std::function<void(Arguments&)>;

// As a function's first parameter, the native object behind the receiver. Takes no argument.
template <typename Class>
struct This {
  Class* operator->() const { return &object; }
  Class& object;
};

namespace internal {

// The native object behind a wrapper; null for any other value, and once it is destroyed.
WrappableBase* FromV8Impl(v8::Isolate* isolate, v8::Local<v8::Value> value);

// Throws unless the call's receiver has a live native object.
WrappableBase& GetLiveReceiver(const Arguments& args);
[[noreturn]] void ThrowIllegalInvocation();

template <typename Class>
Class& GetReceiver(const Arguments& args) {
  auto* const receiver = dynamic_cast<Class*>(&GetLiveReceiver(args));
  if (!receiver) ThrowIllegalInvocation();
  return *receiver;
}

// Finds the value of one parameter. `value` stays empty when the call does not supply one.
template <typename T>
struct ArgumentHolder {
  explicit ArgumentHolder(Arguments& args) : value(args.GetNext<T>()) {}
  T&& Get() { return std::move(*value); }
  std::optional<T> value;
};

template <typename T>
struct ArgumentHolder<std::optional<T>> {
  explicit ArgumentHolder(Arguments& args) : value(std::in_place, args.GetNext<T>()) {}
  std::optional<T>&& Get() { return std::move(*value); }
  std::optional<std::optional<T>> value;
};

template <std::derived_from<WrappableBase> T>
struct ArgumentHolder<T> {
  explicit ArgumentHolder(Arguments& args) : value(args.GetNext<T*>()) {}
  T& Get() { return **value; }
  std::optional<T*> value;
};

template <>
struct ArgumentHolder<std::string_view> : ArgumentHolder<std::string> {
  using ArgumentHolder<std::string>::ArgumentHolder;
};

template <>
struct ArgumentHolder<Arguments> {
  explicit ArgumentHolder(Arguments& args) : value(&args) {}
  Arguments& Get() { return *value; }
  Arguments* value;
};

template <>
struct ArgumentHolder<v8::Isolate*> {
  explicit ArgumentHolder(Arguments& args) : value(args.isolate()) {}
  v8::Isolate* Get() { return value; }
  v8::Isolate* value;
};

template <typename Class>
struct ArgumentHolder<This<Class>> {
  explicit ArgumentHolder(Arguments& args) : value(&args) { GetReceiver<Class>(args); }
  // Looked up again: converting the arguments can run getters, which can destroy it.
  This<Class> Get() { return {GetReceiver<Class>(*value)}; }
  Arguments* value;
};

template <typename Parameter>
auto ReadArgument(Arguments& args, std::optional<TypeError>& last_error) {
  ArgumentHolder<std::remove_cvref_t<Parameter>> holder(args);
  if (!holder.value) last_error = args.ConversionError();
  return holder;
}

// Converts the arguments to `Parameters`, runs `function` on them and returns its result to script.
template <typename... Parameters, typename Function>
void Invoke(Arguments& args, const Function& function) {
  std::optional<TypeError> last_error;
  std::tuple<ArgumentHolder<std::remove_cvref_t<Parameters>>...> holders{
      ReadArgument<Parameters>(args, last_error)...};
  if (last_error) throw *last_error;

  const auto call = [&](auto&... holder) -> decltype(auto) { return function(holder.Get()...); };
  if constexpr (std::is_void_v<decltype(std::apply(call, holders))>)
    std::apply(call, holders);
  else
    args.Return(std::apply(call, holders));
}

template <typename Class, typename... Parameters, typename Method>
NativeFunction BindMethod(Method method) {
  return [method](Arguments& args) {
    Invoke<This<Class>, Parameters...>(args, [&](auto self, auto&&... values) -> decltype(auto) {
      return (self.object.*method)(std::forward<decltype(values)>(values)...);
    });
  };
}

template <typename Function, typename Result, typename... Parameters>
NativeFunction BindFunction(Function function, std::function<Result(Parameters...)>*) {
  return
      [function = std::move(function)](Arguments& args) { Invoke<Parameters...>(args, function); };
}

}  // namespace internal

// A function or lambda takes all its parameters from the arguments.
template <typename Function>
requires(!std::is_member_pointer_v<Function>) NativeFunction ToNativeFunction(Function function) {
  using Signature = decltype(std::function(function));
  return internal::BindFunction(std::move(function), static_cast<Signature*>(nullptr));
}

// A member function runs on the native object behind the receiver.
template <typename Result, typename Class, typename... Parameters>
NativeFunction ToNativeFunction(Result (Class::*method)(Parameters...)) {
  return internal::BindMethod<Class, Parameters...>(method);
}

template <typename Result, typename Class, typename... Parameters>
NativeFunction ToNativeFunction(Result (Class::*method)(Parameters...) const) {
  return internal::BindMethod<Class, Parameters...>(method);
}

// V8 keeps a template's functions for good, so use CreateFunction for anything short-lived.
v8::Local<v8::FunctionTemplate> CreateFunctionTemplate(v8::Isolate* isolate,
                                                       NativeFunction function);
v8::Local<v8::Function> CreateFunction(v8::Isolate* isolate, NativeFunction function);

}  // namespace vexbind
