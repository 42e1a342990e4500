#include "halvek/common/shared_memory_bindings.h"

#include "halvek/common/shared_memory_wrapper.h"
#include "platform/extensions/module_system.h"
#include "platform/extensions/script_context.h"

namespace halvek {

v8::Local<v8::Object> SharedMemoryBindings::CreateApiObject(extensions::ScriptContext& context) {
  return context.module_system().CreateNativeObject("quarn_shared_memory",
                                                    std::make_unique<SharedMemoryBindings>(context),
                                                    {{"create", "Create"}});
}

SharedMemoryBindings::SharedMemoryBindings(extensions::ScriptContext& context)
    : ObjectBackedNativeHandler(context) {
  RouteFunction("Create", &SharedMemoryBindings::Create);
}

v8::Local<v8::Value> SharedMemoryBindings::Create(Arguments arguments) {
  if (arguments.empty()) throw Failure{"`data` is a required field"};
  return SharedMemoryWrapper::CreateFrom(isolate(), arguments[0]).ToV8();
}

}  // namespace halvek
