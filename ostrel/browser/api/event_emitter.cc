#include "ostrel/browser/api/event_emitter.h"

#include "ostrel/common/node_bindings.h"

namespace ostrel::api {

bool InheritFromNodeEmitter(v8::Isolate* isolate, v8::Local<v8::Function> constructor) {
  const auto prototype =
      vexbind::Dictionary(isolate, constructor).Get<v8::Local<v8::Object>>("prototype");
  return prototype && (*prototype)
                          ->SetPrototype(isolate->GetCurrentContext(),
                                         NodeBindings::GetEmitterPrototype(isolate))
                          .FromMaybe(false);
}

// Not through "newListener", whose listeners the application may remove.
void WatchForListener(v8::Isolate* isolate, v8::Local<v8::Object> emitter, std::string name,
                      std::function<void()> callback) {
  const auto pending = std::make_shared<std::function<void()>>(std::move(callback));
  for (const char* method : {"addListener", "on", "prependListener"}) {
    const auto add = [=](vexbind::Arguments& args, v8::Local<v8::Value> event,
                         v8::Local<v8::Value> listener) {
      if (*pending && vexbind::ConvertFromV8<std::string>(isolate, event) == name)
        std::exchange(*pending, nullptr)();
      const auto inherited =
          vexbind::Dictionary(isolate, NodeBindings::GetEmitterPrototype(isolate))
              .Get<v8::Local<v8::Function>>(method);
      v8::Local<v8::Value> arguments[] = {event, listener};
      // What it throws is for our caller.
      if (inherited)
        std::ignore =
            (*inherited)->Call(isolate->GetCurrentContext(), args.GetThis(), 2, arguments);
      return args.GetThis();
    };
    std::ignore = emitter->DefineOwnProperty(
        isolate->GetCurrentContext(), vexbind::StringToSymbol(isolate, method),
        vexbind::CreateFunction(isolate, vexbind::ToNativeFunction(add)), v8::DontEnum);
  }
}

}  // namespace ostrel::api
