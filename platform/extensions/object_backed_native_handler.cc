#include "platform/extensions/object_backed_native_handler.h"

#include <vector>

#include "platform/extensions/script_context.h"

namespace extensions {
namespace {

void CallRoute(const v8::FunctionCallbackInfo<v8::Value>& info) {
  using Handler = ObjectBackedNativeHandler;
  const auto& route = *static_cast<Handler::Route*>(info.Data().As<v8::External>()->Value());
  std::vector<v8::Local<v8::Value>> arguments;
  for (int i = 0; i < info.Length(); ++i) arguments.push_back(info[i]);
  try {
    if (const auto result = route(arguments); !result.IsEmpty()) info.GetReturnValue().Set(result);
  } catch (const Handler::Failure& failure) {
    if (info.GetIsolate()->IsExecutionTerminating()) return;
    info.GetIsolate()->ThrowException(ToV8String(info.GetIsolate(), failure.text));
  }
}

}  // namespace

v8::Local<v8::Object> ObjectBackedNativeHandler::NewInstance() {
  const v8::Local<v8::Object> instance = v8::Object::New(isolate());
  for (auto& [name, route] : routes_) {
    v8::Local<v8::Function> function;
    if (v8::Function::New(context_.v8_context(), CallRoute, v8::External::New(isolate(), &route), 0,
                          v8::ConstructorBehavior::kThrow)
            .ToLocal(&function))
      context_.Define(instance, name, function);
  }
  return instance;
}

void ObjectBackedNativeHandler::RouteFunction(std::string name, Route route) {
  routes_.emplace(std::move(name), std::move(route));
}

v8::Isolate* ObjectBackedNativeHandler::isolate() const { return context_.isolate(); }

}  // namespace extensions
