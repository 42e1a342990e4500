#pragma once

#include "platform/extensions/object_backed_native_handler.h"

namespace extensions {

// The `console` that modules see. It writes lines to standard output and standard error.
class Console : public ObjectBackedNativeHandler {
 public:
  explicit Console(ScriptContext& context);

 private:
  v8::Local<v8::Value> WriteLine(int fd, Arguments arguments) const;
  std::string Describe(v8::Local<v8::Value> value) const;
};

}  // namespace extensions
