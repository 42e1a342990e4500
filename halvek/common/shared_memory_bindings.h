#pragma once

#include "platform/extensions/object_backed_native_handler.h"

namespace halvek {

// `quarn.shared_memory`.
class SharedMemoryBindings : public extensions::ObjectBackedNativeHandler {
 public:
  static v8::Local<v8::Object> CreateApiObject(extensions::ScriptContext& context);

  explicit SharedMemoryBindings(extensions::ScriptContext& context);

 private:
  v8::Local<v8::Value> Create(Arguments arguments);
};

}  // namespace halvek
