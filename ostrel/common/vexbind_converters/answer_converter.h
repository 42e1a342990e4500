#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "vexbind/function_template.h"

namespace ostrel {

// The way to answer one question. The first answer through any copy counts, and later ones do
// nothing. Unlike a plain callback, it does not throw at a script that calls it again, and a call
// with the wrong arguments leaves the question open.
template <typename... Args>
class Answer {
 public:
  template <std::invocable<Args...> Callback>
  Answer(Callback callback) : callback_(std::make_shared<Function>(std::move(callback))) {}

  void operator()(Args... args) const {
    if (const Function callback = std::exchange(*callback_, nullptr)) callback(std::move(args)...);
  }

 private:
  using Function = std::function<void(Args...)>;

  std::shared_ptr<Function> callback_;
};

}  // namespace ostrel

template <typename... Args>
struct vexbind::Converter<ostrel::Answer<Args...>> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const ostrel::Answer<Args...>& answer) {
    return CreateFunction(isolate, ToNativeFunction(answer));
  }
};
