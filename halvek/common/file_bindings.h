#pragma once

#include <deque>

#include "platform/base/lifetime.h"
#include "platform/extensions/object_backed_native_handler.h"

namespace halvek {

// `quarn.file`.
class FileBindings : public extensions::ObjectBackedNativeHandler {
 public:
  static v8::Local<v8::Object> CreateApiObject(extensions::ScriptContext& context);

  explicit FileBindings(extensions::ScriptContext& context);

 private:
  v8::Local<v8::Value> WriteImportantFile(Arguments arguments);
  void OnWriteDone(bool written);

  // One for each write under way, oldest first; empty for a write without a callback.
  std::deque<v8::Global<v8::Function>> callbacks_;
  base::Lifetime lifetime_;
};

}  // namespace halvek
