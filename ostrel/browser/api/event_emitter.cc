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

}  // namespace ostrel::api
