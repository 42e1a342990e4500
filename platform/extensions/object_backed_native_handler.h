#pragma once

#include <v8.h>

#include <functional>
#include <map>
#include <span>
#include <string>

namespace extensions {

class ScriptContext;

// A set of native functions, which scripts get as one object from `requireNative`.
class ObjectBackedNativeHandler {
 public:
  using Arguments = std::span<const v8::Local<v8::Value>>;
  // An empty result stands for undefined, or passes on an exception that V8 already holds.
  using Route = std::function<v8::Local<v8::Value>(Arguments)>;

  // A route throws this to throw `text` into the script, as a plain string.
  struct Failure {
    std::string text;
  };

  virtual ~ObjectBackedNativeHandler() = default;

  v8::Local<v8::Object> NewInstance();

 protected:
  explicit ObjectBackedNativeHandler(ScriptContext& context) : context_(context) {}

  void RouteFunction(std::string name, Route route);

  template <typename Handler>
  void RouteFunction(std::string name, v8::Local<v8::Value> (Handler::*method)(Arguments)) {
    RouteFunction(std::move(name), std::bind_front(method, static_cast<Handler*>(this)));
  }

  ScriptContext& context() const { return context_; }
  v8::Isolate* isolate() const;

 private:
  ScriptContext& context_;
  std::map<std::string, Route> routes_;
};

}  // namespace extensions
